/*
 * Tests format detection: the registry of format ids and its published order, the filename hint
 * table, candidate ranking, and resolve, which combines a caller-stated format, one probe per
 * format and the filename hint into a detection or an error. Probes are replaced by fake_probe,
 * which answers from the global g_answers map, so each resolve test sets g_answers before calling
 * resolve. The last test pins error kinds and message texts.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "detect/hint.h"
#include "detect/resolve.h"
#include "registry/registry.h"
#include "rendered.h"

namespace kavlo {
namespace {

// Ids match only exactly: a different case, a leading space or a partial name gives no format.
// rt-sbi-forex-card maps to enum value 10, the eleventh row of the published order below.
TEST(Registry, FromIdIsExact) {
    EXPECT_EQ(format_from_id("rt-sbi-forex-card"), Format::RtSbiForexCard);
    EXPECT_EQ(static_cast<int>(*format_from_id("rt-sbi-forex-card")), 10);
    EXPECT_FALSE(format_from_id("BA-HDFC"));
    EXPECT_FALSE(format_from_id(" ba-hdfc"));
    EXPECT_FALSE(format_from_id("hdfc"));
}

// formats() yields rows in the listed order, and write_formats emits as many rows as kFormatCount;
// index 7 is cc-icici in both, and its row lists three containers in that order.
TEST(Registry, PublishedOrder) {
    std::vector<std::string> ids;
    for (const FormatInfo* row : formats()) ids.emplace_back(row->id());
    EXPECT_EQ(ids, (std::vector<std::string>{"ba-axis", "ba-bob", "ba-hdfc", "ba-icici", "ba-sbi", "cc-axis", "cc-hdfc",
                                             "cc-icici", "mf-cams", "is-ibkr", "rt-sbi-forex-card"}));
    render::JsonTextSink sink;
    render::write_formats(sink);
    const Json rows = Json::parse(sink.text());
    ASSERT_EQ(rows.size(), kFormatCount);
    const Json& row = rows[7];
    EXPECT_EQ(row["id"], "cc-icici");
    EXPECT_EQ(row["containers"], Json({"zip", "ole2", "text"}));
    EXPECT_EQ(row["category"], "credit_card");
    EXPECT_EQ(row["enabled"], true);
}

// A directory prefix is dropped before matching. The IBKR name needs the U1234567 part (the
// lowercase u_ form fails), two eight-digit dates and nothing after the second date but the
// extension, which matches in any case and may repeat. OpTransactionHistoryUX gives BaBob while
// OpTransactionHistory gives BaIcici, and a cams directory in the path alone gives MfCams.
TEST(Hint, Table) {
    struct Case {
        std::optional<std::string> name;
        std::optional<Format> hint;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"U1234567_20240101_20241231.csv", Format::IsIbkr},
        {"/home/me/U1234567_20240101_20241231.csv", Format::IsIbkr},
        {"U1234567_20240101_20241231.CSV", Format::IsIbkr},
        {"U1234567_20240101_20241231.csv.csv", Format::IsIbkr},
        {"u_20240101_20241231.csv", std::nullopt},
        {"U1234567_2024010_20241231.csv", std::nullopt},
        {"U1234567_20240101_20241231_1.csv", std::nullopt},
        {"OpTransactionHistoryUX12-01-2025.xls", Format::BaBob},
        {"OpTransactionHistory12-01-2025.xls", Format::BaIcici},
        {"Acct_Statement_XX1234.xls", Format::BaHdfc},
        {"accountstatement_forex_card_rates.pdf", Format::RtSbiForexCard},
        {"/tmp/cams/statement.pdf", Format::MfCams},
        {"Axis Bank Statement 05-07-2024.xls", Format::BaAxis},
        {"CCStatement.xls", Format::CcIcici},
        {"plain.xls", std::nullopt},
    };
    // from_filename takes an optional string_view, so the view points into c.name, which stays
    // alive for the whole call.
    for (const Case& c : cases) {
        std::optional<std::string_view> name;
        if (c.name) name = *c.name;
        EXPECT_EQ(hint::from_filename(name), c.hint) << c.name.value_or("<none>");
    }
}

// Probe answers for resolve tests, keyed by format; set by each test.
std::map<Format, ProbeAnswer> g_answers;
// Formats missing from g_answers answer ProbeAnswer::no(); the Decoded argument is not used.
ProbeAnswer fake_probe(Format f, Decoded&) {
    auto it = g_answers.find(f);
    return it == g_answers.end() ? ProbeAnswer::no() : it->second;
}

// Without a hint, equal-strength candidates fall back to rank: BaIcici comes before CcIcici, as in
// the published order. A hint lifts a weak candidate above the other weak ones but not above the
// strong one.
TEST(Rank, StrengthThenHintThenRank) {
    std::vector<Candidate> c = {
        {"a", Format::CcIcici, Strength::Weak},
        {"b", Format::BaIcici, Strength::Weak},
        {"c", Format::IsIbkr, Strength::Strong},
    };
    rank_candidates(c, std::nullopt);
    EXPECT_EQ(c[0].format, Format::IsIbkr);
    EXPECT_EQ(c[1].format, Format::BaIcici);
    EXPECT_EQ(c[2].format, Format::CcIcici);

    rank_candidates(c, Format::CcIcici);
    EXPECT_EQ(c[0].format, Format::IsIbkr);  // a strong answer beats the hinted weak one
    EXPECT_EQ(c[1].format, Format::CcIcici);
    EXPECT_EQ(c[2].format, Format::BaIcici);
}

// g_answers holds a strong answer for the stated format, yet the detection reports confidence
// stated and reason caller-stated, so that probe answer is not used. The four bytes of a,b\n give
// file size 4, and with no filename the name renders as null.
TEST(Resolve, StatedFormatRunsNoProbe) {
    g_answers = {{Format::BaHdfc, ProbeAnswer::strong("x")}};
    std::string csv = "a,b\n";
    ParseRequest request;
    request.bytes = {reinterpret_cast<const uint8_t*>(csv.data()), csv.size()};
    request.format = Format::BaHdfc;
    Decoded decoded(request.bytes, std::nullopt);
    auto detection = resolve(decoded, request, fake_probe);
    ASSERT_TRUE(detection.ok());
    Json j = rendered_detection(*detection);
    EXPECT_EQ(j["confidence"], "stated");
    EXPECT_EQ(j["reason"], "caller-stated");
    EXPECT_EQ(j["container"], "text");
    EXPECT_TRUE(j["candidates"].empty());
    EXPECT_EQ(j["file"]["size"], 4);
    EXPECT_TRUE(j["file"]["name"].is_null());
}

// No probe answers anything, so even a filename shaped like the IBKR names in the hint table
// yields no detection; the error still names the container, a text file, and echoes the filename
// as given.
TEST(Resolve, UnrecognisedCarriesContainer) {
    g_answers.clear();
    std::string csv = "a,b\n";
    ParseRequest request;
    request.bytes = {reinterpret_cast<const uint8_t*>(csv.data()), csv.size()};
    request.filename = "Some/Dir/U1_20240101_20240102.csv";
    Decoded decoded(request.bytes, std::nullopt);
    auto detection = resolve(decoded, request, fake_probe);
    ASSERT_FALSE(detection.ok());
    EXPECT_EQ(detection.error().kind_name(), "unrecognized_format");
    EXPECT_EQ(detection.error().message(), "Unrecognized statement format (text file)");
    EXPECT_EQ(detection.error().file_name(), request.filename);
}

// Both ICICI formats answer weak. Without a filename BaIcici wins on rank and CcIcici is kept as
// the single runner-up; with a filename hinting cc-icici the order flips, the reason comes from
// the winning probe answer and the rendered detection records the hint id.
TEST(Resolve, HintBreaksTiesBetweenEqualAnswers) {
    g_answers = {{Format::BaIcici, ProbeAnswer::weak("bank")}, {Format::CcIcici, ProbeAnswer::weak("card")}};
    std::string ole2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    ParseRequest request;
    request.bytes = {reinterpret_cast<const uint8_t*>(ole2.data()), ole2.size()};
    {
        Decoded decoded(request.bytes, std::nullopt);
        auto detection = resolve(decoded, request, fake_probe);
        ASSERT_TRUE(detection.ok());
        EXPECT_EQ(detection->format, Format::BaIcici);
        EXPECT_EQ(detection->confidence, Confidence::Weak);
        ASSERT_EQ(detection->candidates.size(), 1u);
        EXPECT_EQ(detection->candidates[0].format, Format::CcIcici);
    }
    request.filename = "CCStatement_Jan.xls";
    Decoded decoded(request.bytes, std::nullopt);
    auto detection = resolve(decoded, request, fake_probe);
    ASSERT_TRUE(detection.ok());
    EXPECT_EQ(detection->format, Format::CcIcici);
    EXPECT_EQ(detection->reason, "card");
    EXPECT_EQ(detection->candidates[0].format, Format::BaIcici);
    EXPECT_EQ(rendered_detection(*detection)["filename_hint"], "cc-icici");
}

// Decode errors convert to KavloError with their own texts: open errors gain an Invalid Format
// prefix, and extract errors take the kind parse_error.
TEST(Errors, MessagesAndKinds) {
    EXPECT_EQ(DecodeError::open("Failed to open workbook: x").to_kavlo_error().message(),
              "Invalid Format: Failed to open workbook: x");
    EXPECT_EQ(DecodeError::extract("Extraction failed: y").to_kavlo_error().kind_name(), "parse_error");
    EXPECT_EQ(DecodeError::password_required().to_kavlo_error().message(), "Password required to parse this document");
    EXPECT_EQ(DecodeError::incorrect_password().to_kavlo_error().message(), "Incorrect password provided");
    EXPECT_EQ(KavloError::schema_unsupported("rebit", "reference rate sheet").message(),
              "The rebit schema cannot represent a reference rate sheet");
    EXPECT_EQ(KavloError::format_not_enabled("ba-bob").message(), "Format 'ba-bob' is not enabled in this build");
    EXPECT_EQ(KavloError::unsupported("x").message(), "Feature not supported: x");
}

}  // namespace
}  // namespace kavlo
