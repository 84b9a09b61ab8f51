// The content lexer's fast path: which forms it reads itself, and that wherever it reads a
// token, qpdf's tokenizer reads the same token from the same place.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>

#include "decode/pdf/plain_tokens.h"

namespace kavlo::pdf {
namespace {

using Kind = PlainToken::Kind;

TEST(PlainTokens, ReadsThePlainForms) {
    struct Case {
        std::string data;
        Kind kind;
        std::string text;
        size_t end;
    };
    // Each case gives the input, then the expected kind, text and end offset. Strings and hex
    // strings give their text without delimiters, and nested balanced parentheses stay inside the
    // text. The end points just past the token, so the following ], (, / or space must stop the
    // lexer.
    const Case cases[] = {
        {"12 ", Kind::Integer, "12", 2},       {"-3.25]", Kind::Real, "-3.25", 5},
        {"+.5", Kind::Real, "+.5", 3},         {"Tj\n", Kind::Word, "Tj", 2},
        {"T*(", Kind::Word, "T*", 2},          {"' ", Kind::Word, "'", 1},
        {"d0 ", Kind::Word, "d0", 2},          {"true]", Kind::True, "true", 4},
        {"false", Kind::False, "false", 5},    {"null/", Kind::Null, "null", 4},
        {"/F1 12", Kind::Name, "/F1", 3},      {"/A-B.c_d+/X", Kind::Name, "/A-B.c_d+", 9},
        {"(a (b) c)Tj", Kind::String, "a (b) c", 9}, {"()", Kind::String, "", 2},
        {"<00410042>", Kind::HexString, "00410042", 10}, {"<>", Kind::HexString, "", 2},
        {"[1]", Kind::ArrayOpen, "[", 1},      {"]", Kind::ArrayClose, "]", 1},
        {"<</A 1>>", Kind::DictOpen, "<<", 2}, {">> BDC", Kind::DictClose, ">>", 2},
    };
    for (const Case& c : cases) {
        auto token = plain_token(c.data, 0);
        ASSERT_TRUE(token) << c.data;
        EXPECT_EQ(token->kind, c.kind) << c.data;
        EXPECT_EQ(token->text, c.text) << c.data;
        EXPECT_EQ(token->end, c.end) << c.data;
    }
}

TEST(PlainTokens, LeavesEverythingElseToQpdf) {
    using namespace std::string_literals;
    // Each of these must return nothing so qpdf reads it. They include escaped or CR-containing
    // strings, unclosed strings, spaced, odd-length or non-hex hex strings, # in names or words,
    // and bare or malformed numbers. Also included are comments, braces, a lone >, NUL or high
    // bytes, and empty input.
    const std::string others[] = {
        "(a\\)b)",  "(a\rb)", "(unclosed", "<41 42>", "<414>",  "<4G>",    "/A#20B", "/",
        "1.",       ".",      "-",         "1.2.3",   "12ab",   "Tj#",     "%comment",
        "{",        ">",      "Tj\v",      "5\0"s,   "\x80",   "\0 Tj"s, "",
    };
    for (const std::string& data : others) EXPECT_FALSE(plain_token(data, 0)) << data;
    EXPECT_EQ(skip_plain_space(" \t\r\n\f\vx", 0), 5u);  // a vertical tab is qpdf's to judge
}

// qpdf's reading of the token at `pos`: its type, value and the offset after it.
struct QpdfToken {
    QPDFTokenizer::token_type_e type;
    std::string value;
    size_t end;
};

// Builds a fresh tokenizer over the whole string, seeks to pos and reads one token; the end offset
// is the input source's position after the read.
QpdfToken qpdf_token(const std::string& data, size_t pos) {
    static const std::string kContext = "test";
    Buffer buffer(reinterpret_cast<unsigned char*>(const_cast<char*>(data.data())), data.size());
    auto input = std::make_shared<BufferInputSource>(kContext, &buffer, false);
    input->seek(static_cast<qpdf_offset_t>(pos), SEEK_SET);
    QPDFTokenizer tokenizer;
    // Without allowEOF, running off the end is not reported as tt_eof, and the comparison loop
    // relies on tt_eof to stop.
    tokenizer.allowEOF();
    // true lets a bad token come back as tt_bad instead of throwing, so random input never aborts
    // the test.
    auto token = tokenizer.readToken(input, kContext, true);
    return {token.getType(), token.getValue(), static_cast<size_t>(input->tell())};
}

// Both string kinds map to tt_string and both booleans to tt_bool; the value comparison is what
// tells them apart.
QPDFTokenizer::token_type_e qpdf_type(Kind kind) {
    using T = QPDFTokenizer;
    switch (kind) {
        case Kind::Integer: return T::tt_integer;
        case Kind::Real: return T::tt_real;
        case Kind::Name: return T::tt_name;
        case Kind::String:
        case Kind::HexString: return T::tt_string;
        case Kind::Word: return T::tt_word;
        case Kind::True:
        case Kind::False: return T::tt_bool;
        case Kind::Null: return T::tt_null;
        case Kind::ArrayOpen: return T::tt_array_open;
        case Kind::ArrayClose: return T::tt_array_close;
        case Kind::DictOpen: return T::tt_dict_open;
        case Kind::DictClose: return T::tt_dict_close;
    }
    return T::tt_bad;
}

// qpdf's value for a hex string is its decoded bytes, so each pair of hex digits becomes one byte;
// the i + 1 bound skips an unpaired final digit.
std::string value_of(const PlainToken& token) {
    if (token.kind != Kind::HexString) return std::string(token.text);
    std::string bytes;
    for (size_t i = 0; i + 1 < token.text.size(); i += 2) bytes += static_cast<char>(std::stoi(std::string(token.text.substr(i, 2)), nullptr, 16));
    return bytes;
}

// Random runs of the bytes content syntax turns on, read token by token both ways.
TEST(PlainTokens, AgreeWithQpdfWhereverTheyReadAToken) {
    // Whitespace including vertical tab, delimiters, digits, signs, operator and keyword letters,
    // a NUL and a high byte make short runs that often form tokens and also reach the rejected
    // forms.
    const std::string alphabet =
        std::string(" \t\r\n\f\v()<>[]{}/%#\\+-.0123456789aAfFeETjJdm*'\"truefalsenull") + '\0' + "\x80";
    // A fixed seed means every run checks the same 20000 strings, so a failure reproduces.
    std::mt19937 rng(1);
    size_t compared = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string data;
        // Each string is 0 to 39 bytes long.
        for (size_t n = rng() % 40; n > 0; --n) data += alphabet[rng() % alphabet.size()];
        size_t pos = 0;
        // Both readers start at the same offset each time because the walk resumes at qpdf's end,
        // then skips plain whitespace.
        while ((pos = skip_plain_space(data, pos)) < data.size()) {
            const QpdfToken theirs = qpdf_token(data, pos);
            if (auto ours = plain_token(data, pos)) {
                ++compared;
                ASSERT_EQ(qpdf_type(ours->kind), theirs.type) << data << " at " << pos;
                ASSERT_EQ(value_of(*ours), theirs.value) << data << " at " << pos;
                ASSERT_EQ(ours->end, theirs.end) << data << " at " << pos;
            }
            if (theirs.type == QPDFTokenizer::tt_eof) break;
            // If qpdf did not advance, step one byte so the loop always ends.
            pos = theirs.end > pos ? theirs.end : pos + 1;
        }
    }
    // Guards against a lexer that declines everything: at least 10000 tokens must actually have
    // been compared.
    EXPECT_GT(compared, 10000u);
}

}  // namespace
}  // namespace kavlo::pdf
