#include "Latin2.h"

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <stdexcept>

namespace ledger {
namespace {

std::string convert(std::string_view input, const char* to, const char* from)
{
    iconv_t descriptor = iconv_open(to, from);
    // (iconv_t)-1 is how iconv_open reports failure.
    if (descriptor == reinterpret_cast<iconv_t>(-1)) // NOLINT(performance-no-int-to-ptr)
        throw std::runtime_error(std::string("no conversion from ") + from + " to " + to);
    const std::unique_ptr<void, int (*)(iconv_t)> guard(descriptor, iconv_close);

    // A UTF-8 character takes at most four bytes, a latin2 one at most two in UTF-8.
    std::string output(input.size() * 4, '\0');
    auto* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char* out = output.data();
    size_t outLeft = output.size();
    if (iconv(descriptor, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1))
        throw std::invalid_argument(std::string("text cannot be converted from ") + from + " to "
                                    + to + " at byte " + std::to_string(input.size() - inLeft));
    output.resize(output.size() - outLeft);
    return output;
}

} // namespace

std::string utf8ToLatin2(std::string_view utf8)
{
    return convert(utf8, "ISO-8859-2", "UTF-8");
}

} // namespace ledger
