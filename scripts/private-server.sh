# Sourced by scripts/run and its test (bash): a MariaDB server of the tool's own, for a machine
# where none runs.
#
#   start_private_server DIR SOCKET [MARIADBD_OPTION...]
#
# Starts a server as the mysql account on the data in DIR/data (made on first use, owned by
# mysql), listening on SOCKET and on what the options say; its pid file and error log are in DIR.
# Sets private_server_fresh to yes when the data was made now. Returns 1, saying why, when the
# server does not answer.
#
#   create_ledger_account SOCKET
#
# Creates the ledger account tavrik2010@localhost with a random password and prints the password.

private_server_answers() { mariadb-admin --no-defaults --socket="$1" ping >/dev/null 2>&1; }

start_private_server() {
    local dir=$1 socket=$2
    shift 2
    # The server never runs as root: it drops to mysql, which must own what it writes.
    install -d -o mysql -g mysql -m 0750 "$dir"
    install -d -o mysql -g root -m 0755 "$(dirname "$socket")"
    private_server_fresh=no
    if [ ! -d "$dir/data/mysql" ]; then
        # --force: go on where the host name cannot be looked up; the accounts are for localhost only.
        if ! mariadb-install-db --no-defaults --user=mysql --datadir="$dir/data" \
            --auth-root-authentication-method=socket --skip-test-db --force \
            >"$dir/install.log" 2>&1; then
            echo "The private MariaDB server's data could not be made; see $dir/install.log" >&2
            return 1
        fi
        private_server_fresh=yes
    fi
    mariadbd --no-defaults --user=mysql --datadir="$dir/data" --socket="$socket" \
        --pid-file="$dir/mariadbd.pid" --log-error="$dir/error.log" "$@" </dev/null >/dev/null 2>&1 &
    for _ in $(seq 300); do
        private_server_answers "$socket" && return 0
        sleep 0.1
    done
    echo "The private MariaDB server did not start; see $dir/error.log" >&2
    return 1
}

create_ledger_account() {
    local socket=$1 password
    password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
    # The statement goes on standard input: a command line is readable by every local user.
    mariadb --no-defaults --socket="$socket" \
        <<<"CREATE USER IF NOT EXISTS \`tavrik2010\`@\`localhost\` IDENTIFIED BY '$password';" \
        || return 1
    echo "$password"
}
