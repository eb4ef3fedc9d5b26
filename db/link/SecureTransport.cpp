#include "SecureTransport.h"

#include "ClientOptions.h"

namespace ledger {

void takeTlsWhereOffered(MYSQL* handle, const ConnectionSettings& settings)
{
#ifdef LIBMARIADB
    // Connector/C 3.3 takes this as TLS where offered, and goes on unencrypted otherwise. No
    // certificate is checked, as none was before: the server is this machine's own, on loopback,
    // with whatever certificate it made itself.
    if (overTcp(settings)) {
        const my_bool tlsWhereOffered = 1;
        const my_bool noCertificateCheck = 0;
        setClientOption(handle, MYSQL_OPT_SSL_ENFORCE, &tlsWhereOffered, "MYSQL_OPT_SSL_ENFORCE");
        setClientOption(handle, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &noCertificateCheck,
                        "MYSQL_OPT_SSL_VERIFY_SERVER_CERT");
    }
#else
    // libmysqlclient does the same by default (SSL_MODE_PREFERRED).
    (void)handle;
    (void)settings;
#endif
}

} // namespace ledger
