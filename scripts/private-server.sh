# shellcheck shell=bash
# Sourced by scripts/run and its test (bash, as root): a MariaDB server of the tool's own, for a
# machine where none runs.
#
#   start_private_server DIR SOCKET [MARIADBD_OPTION...]
#
# Starts a server as the mysql account on the data in DIR/data (made on first use, owned by
# mysql; DIR itself is root's), listening on SOCKET and on what the options say; its pid file and
# error log are in DIR/data. Returns 1, saying why, when the server does not answer or when a
# symbolic link stands where DIR or DIR/data should be.
#
#   provide_ledger_account SOCKET
#
# Where the server on SOCKET lacks the ledger account tavrik2010@localhost, creates it with a
# random password and prints that password, once. Where it has it, prints nothing and changes
# nothing: a run after a failed first start still gets its account, and no run makes a second
# password.
#
#   stop_private_server DIR SOCKET
#
# Shuts down the server that answers on SOCKET if, and only if, its data is DIR/data, and waits
# until it is gone. Says whether one was running; returns 1 when another server answers there.

# Where the tool looks for the server (the client library's default socket on Debian 12), and
# where scripts/run keeps the data of a private one.
# shellcheck disable=SC2034 # for the scripts that source this
machine_socket=/run/mysqld/mysqld.sock
# shellcheck disable=SC2034
private_server_dir=/var/lib/tavrik2010-create

private_server_answers() { mariadb-admin --no-defaults --socket="$1" ping >/dev/null 2>&1; }

# A value the server on SOCKET reads back to root (logged in by the socket).
private_server_value() {
    mariadb --no-defaults --socket="$1" --batch --skip-column-names -e "$2" 2>/dev/null
}

# Runs a command as the mysql account, from a folder it may enter. setpriv execs: started with &,
# the pid that $! gives is the command's own.
as_mysql() { cd / && exec setpriv --reuid=mysql --regid=mysql --init-groups "$@"; }

# DIR stays root's (0755): the mysql account owns DIR/data alone, and root writes nothing where
# mysql could have put a link to a file of root's. A folder made by an older version (mysql's own)
# is taken back; a symbolic link on the way is refused, since only someone else can have put it
# there.
private_server_folder() {
    local dir=$1
    if [ -L "$dir" ]; then
        echo "$dir is a symbolic link, which the private server's folder never is; nothing was started." >&2
        return 1
    fi
    install -d -o root -g root -m 0755 "$dir"
    # Only root can change what stands in DIR from here on.
    if [ -L "$dir/data" ] || { [ -e "$dir/data" ] && [ ! -d "$dir/data" ]; }; then
        echo "$dir/data is not a folder but a link or a file, which only someone else can have put there; nothing was started." >&2
        return 1
    fi
    [ -d "$dir/data" ] || install -d -o mysql -g mysql -m 0750 "$dir/data"
}

start_private_server() {
    local dir=$1 socket=$2
    shift 2
    private_server_folder "$dir" || return 1
    install -d -o mysql -g root -m 0755 "$(dirname "$socket")"
    if [ ! -d "$dir/data/mysql" ]; then
        # Whatever stood under the log's name goes: the file is root's own from here on.
        rm -f "$dir/install.log"
        # --force: go on where the host name cannot be looked up; the accounts are for localhost only.
        if ! (as_mysql mariadb-install-db --no-defaults --user=mysql --datadir="$dir/data" \
            --auth-root-authentication-method=socket --skip-test-db --force) \
            >"$dir/install.log" 2>&1; then
            echo "The private MariaDB server's data could not be made; see $dir/install.log" >&2
            return 1
        fi
    fi
    # The server's own files (its pid file and error log) are in its data folder, written as mysql.
    (as_mysql mariadbd --no-defaults --datadir="$dir/data" --socket="$socket" \
        --pid-file="$dir/data/mariadbd.pid" --log-error="$dir/data/error.log" "$@") \
        </dev/null >/dev/null 2>&1 &
    local server=$!
    for _ in $(seq 300); do
        private_server_answers "$socket" && return 0
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    # A server still starting after 30 s is not left running behind the message.
    if kill -0 "$server" 2>/dev/null; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    echo "The private MariaDB server did not start; see $dir/data/error.log" >&2
    return 1
}

# The pid of the process listening on SOCKET, as the kernel tells it.
socket_listener_pid() {
    ss -Hxlp src "$1" 2>/dev/null | sed -n 's/.*pid=\([0-9]*\),.*/\1/p' | head -n 1
}

provide_ledger_account() {
    local socket=$1 count password
    count=$(private_server_value "$socket" \
        "SELECT COUNT(*) FROM mysql.user WHERE User = 'tavrik2010' AND Host = 'localhost'") || {
        echo "The private MariaDB server's accounts could not be read" >&2
        return 1
    }
    [ "$count" = 0 ] || return 0
    password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
    # The statement goes on standard input: a command line is readable by every local user. No IF
    # NOT EXISTS: an account made meanwhile by someone else fails here rather than get a password
    # printed that it does not have.
    mariadb --no-defaults --socket="$socket" \
        <<<"CREATE USER \`tavrik2010\`@\`localhost\` IDENTIFIED BY '$password';" || return 1
    echo "$password"
}

stop_private_server() {
    local dir=$1 socket=$2 datadir pid
    if ! private_server_answers "$socket"; then
        echo "No private MariaDB server is running."
        return 0
    fi
    # Only the server on our data: a pid file can be stale or written by the mysql account, and
    # the socket may belong to the machine's own server.
    datadir=$(private_server_value "$socket" "SELECT @@datadir") || datadir=
    if [ "$(realpath -m "$datadir")" != "$(realpath -m "$dir/data")" ]; then
        echo "The server on $socket is not the private one (its data: ${datadir:-unknown}); it keeps running." >&2
        return 1
    fi
    pid=$(socket_listener_pid "$socket")
    echo "The private MariaDB server is shutting down."
    mariadb-admin --no-defaults --socket="$socket" shutdown || return 1
    for _ in $(seq 300); do
        if ! private_server_answers "$socket" && { [ -z "$pid" ] || ! kill -0 "$pid" 2>/dev/null; }; then
            echo "The private MariaDB server has stopped."
            return 0
        fi
        sleep 0.1
    done
    echo "The private MariaDB server did not stop within 30 s; see $dir/data/error.log" >&2
    return 1
}
