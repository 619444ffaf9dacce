// velmora-services: prints a host's table of services, one line a service
// ("name given" or "name absent: why"), and exits 1 when the table leaves one
// unsaid. Built beside the Windows and web hosts, whose tables no native test
// can link; the tests run it there (under wine, under node).
#include "platform/host_services.h"

#include <cstdio>

HostServices HOST_SERVICES();

int main()
{
    HostServices table = HOST_SERVICES();
    printf("host %s\n%s", table.host, host_services_text(table).c_str());
    std::vector<std::string> unsaid = host_services_unsaid(table);
    for (const std::string& line : unsaid) printf("unsaid %s\n", line.c_str());
    return unsaid.empty() ? 0 : 1;
}
