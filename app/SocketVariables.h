#pragma once

// The client library takes the server's socket from MYSQL_UNIX_PORT or MARIADB_UNIX_PORT where
// the tool names none (the tests point it at their private servers so). Run as root, the tool may
// have the environment of whoever called it (su without -): such a variable is kept only where it
// names a socket that only root could have made, and otherwise cleared, so that the tool talks to
// this machine's server at its own socket. Called first thing in main, before the client library
// starts.
void forgetServerSocketsOthersCouldHaveNamed();
