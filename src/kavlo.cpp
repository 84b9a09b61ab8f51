#include "kavlo.h"

#include "decode/decoded.h"
#include "detect/resolve.h"

namespace kavlo {

Result<Statement> parse(const ParseRequest& request) {
    Decoded decoded(request.bytes, request.password);
    Result<Detection> detection = resolve(decoded, request);
    if (!detection) return detection.error();
    Result<Parsed> parsed = dispatch_parse(detection->format, decoded, request);
    if (!parsed) return parsed.error();
    if (auto* account = dynamic_cast<Account*>(parsed->value.get()))
        apply_modified_timestamp_fallback(*account, request.modified_timestamp);
    return Statement{detection->format, std::move(*detection), std::move(*parsed)};
}

Result<Detection> detect(const ParseRequest& request) {
    Decoded decoded(request.bytes, request.password);
    return resolve(decoded, request);
}

Json formats_json() {
    Json rows = Json::array();
    for (const FormatInfo* row : formats()) rows.push_back(row->to_json());
    return rows;
}

}  // namespace kavlo
