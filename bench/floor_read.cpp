// The floor of reading a ";"-separated measurement list: floor_read FILE
// Maps the file, converts station, deviation and lane width of every record line to integers
// (dm, 1/10 mm, cm) and stores 16 bytes a point; prints the number of points and a checksum.
// Nothing else of what the program does (lines kept for the viewer, remarks, header, format
// recognition, the JSON) is done, so a whole process of it is what the machine allows.

#include <cstdint>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Point {
    int32_t station, wert, breite, flags;
};
static_assert(sizeof(Point) == 16);

// A decimal such as "-12.34" as an integer scaled by 10^decimals; stops at ';' or the line end.
const char* Fixed(const char* p, const char* e, int decimals, int32_t& out)
{
    bool neg = false;
    if (p < e && *p == '-') {
        neg = true;
        ++p;
    }
    int64_t v = 0;
    while (p < e && *p >= '0' && *p <= '9') v = v * 10 + (*p++ - '0');
    int d = 0;
    if (p < e && (*p == '.' || *p == ',')) {
        ++p;
        while (p < e && *p >= '0' && *p <= '9') {
            if (d < decimals) {
                v = v * 10 + (*p - '0');
                ++d;
            }
            ++p;
        }
    }
    for (; d < decimals; ++d) v *= 10;
    out = static_cast<int32_t>(neg ? -v : v);
    while (p < e && *p != ';' && *p != '\n') ++p;
    return p;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: floor_read FILE\n");
        return 2;
    }
    const int fd = ::open(argv[1], O_RDONLY);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    void* map = size ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0) : nullptr;
    if (size && map == MAP_FAILED) {
        std::perror("mmap");
        return 1;
    }
    const char* p = static_cast<const char*>(map);
    const char* const end = p + size;
    std::vector<Point> points;
    points.reserve(size / 16);
    while (p < end) {
        const char* nl = p;
        while (nl < end && *nl != '\n') ++nl;
        // A record starts with a digit or a sign; header lines do not.
        bool record = *p == '-' || (*p >= '0' && *p <= '9');
        for (const char* c = p; record && c < nl && *c != ';'; ++c)
            if (c + 1 == nl) record = false;
        if (record) {
            Point pt{};
            const char* q = Fixed(p, nl, 1, pt.station);
            if (q < nl) q = Fixed(q + 1, nl, 1, pt.wert);
            if (q < nl) q = Fixed(q + 1, nl, 2, pt.breite);
            points.push_back(pt);
        }
        p = nl + 1;
    }
    int64_t sum = 0;
    for (const Point& pt : points) sum += pt.station + pt.wert + pt.breite;
    std::printf("%zu points, checksum %lld\n", points.size(), static_cast<long long>(sum));
    return 0;
}
