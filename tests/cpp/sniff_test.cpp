#include <gtest/gtest.h>

#include <string>

#include "decode/sniff.h"

namespace kavlo {
namespace {

Container sniff_text(const std::string& s) {
    return sniff({reinterpret_cast<const uint8_t*>(s.data()), s.size()});
}

TEST(Sniff, Magic) {
    EXPECT_EQ(sniff_text(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1rest", 12)), Container::Ole2);
    EXPECT_EQ(sniff_text("PK\x03\x04..."), Container::Zip);
    EXPECT_EQ(sniff_text("%PDF-1.7"), Container::Pdf);
    EXPECT_EQ(sniff_text("\xEF\xBB\xBF%PDF-1.7"), Container::Text);
}

TEST(Sniff, TextAndUnknown) {
    EXPECT_EQ(sniff_text(""), Container::Unknown);
    EXPECT_EQ(sniff_text("\xEF\xBB\xBF"), Container::Unknown);
    EXPECT_EQ(sniff_text("ab"), Container::Text);
    EXPECT_EQ(sniff_text("a\fb"), Container::Unknown);
    EXPECT_EQ(sniff_text(std::string("a\0b", 3)), Container::Unknown);
    EXPECT_EQ(sniff_text("a\tb\r\n\x7F"), Container::Text);
    EXPECT_EQ(sniff_text("caf\xC3"), Container::Text);       // cut off by the end of the input
    EXPECT_EQ(sniff_text("caf\xC3x"), Container::Unknown);   // a real fault
}

TEST(Sniff, WindowEndsInsideCharacter) {
    std::string s(8191, 'a');
    s += "\xC3\xA9";  // the 8192nd byte is the first half of a two-byte character
    s += std::string(10, '\x01');  // a binary byte beyond the window does not count
    EXPECT_EQ(sniff_text(s), Container::Text);
}

}  // namespace
}  // namespace kavlo
