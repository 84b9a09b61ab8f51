// The whole parse on arbitrary bytes. The first byte chooses the call: bits 0..3 state no
// format (0) or the format at that position in declaration order (1..11, disabled ones
// included), bits 4..6 pick a file name (0 is none), bit 7 passes the password the test
// fixtures lock their files with. make_corpus.py writes its seeds in the same scheme.
#include <cstdint>
#include <span>
#include <string_view>

#include "core.h"
#include "fuzz_limits.h"
#include "render/json_text.h"

namespace {

constexpr std::string_view kFixturePassword = "ABCDE1234F";
constexpr std::string_view kFileNames[] = {
    "",
    "Axis Bank Statement 01-07-2024.xls",
    "OpTransactionHistoryUX01-04-2024.xls",
    "Acct_Statement_XX6789_02052024.xls",
    "AB12345_31032025153000.pdf",
    "U7654321_2024.csv",
    "BilledStatements_4893_16-03-2024.xls",
    "cc_statement_2024-03-15.xlsx",
};
constexpr int64_t kModified = 1714521600;  // 2024-05-01, for statements that print no date

kavlo::ParseRequest request_for(uint8_t selector, std::span<const uint8_t> bytes) {
    kavlo::ParseRequest request;
    request.bytes = bytes;
    request.limits = kavlo::fuzz::fuzz_limits();
    request.modified_timestamp = kModified;
    size_t pick = (selector & 0x0F) % (kavlo::kFormatCount + 1);
    if (pick > 0) request.format = kavlo::kAllFormats[pick - 1];
    size_t name = (selector >> 4) & 0x07;
    if (name > 0) request.filename = std::string(kFileNames[name]);
    if (selector & 0x80) request.password = std::string(kFixturePassword);
    return request;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    auto request = request_for(data[0], std::span<const uint8_t>(data + 1, size - 1));
    if (auto statement = kavlo::core::parse(request)) {
        for (auto schema : {kavlo::Schema::Kavlo, kavlo::Schema::Rebit}) {
            kavlo::render::JsonTextSink sink;
            (void)kavlo::render::write_statement(sink, *statement, schema);
        }
    } else {
        (void)statement.error().message();
    }
    request.format.reset();
    (void)kavlo::core::detect(request);
    return 0;
}
