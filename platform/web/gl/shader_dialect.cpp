// What a GLSL 1.10 source of the show gets on its way to WebGL:
// - any `#version` line is dropped (GLSL ES 1.00 is the dialect without one);
// - "precision highp float;" is put first (ES fragment shaders have no default float precision);
// - in vertex sources, `ftransform()` becomes the attribute vesk_Position, which already holds the clip
//   position the layer computed on the CPU with the fixed-function matrices, and `gl_MultiTexCoord0`
//   becomes the attribute vesk_MultiTexCoord0; both attributes are declared after the precision line.
// Nothing else of the text changes.
#include "platform/web/gl/shader_dialect.h"

#include <cctype>

namespace vesk::webgl {
namespace {

bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Replaces whole identifiers `name` (and, when `call` is set, the empty argument list after it).
std::string replaceIdentifier(const std::string& text, std::string_view name, std::string_view replacement,
                              bool call) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t found = text.find(name, i);
        if (found == std::string::npos) break;
        const size_t end = found + name.size();
        const bool startsWord = found == 0 || !isIdentifierChar(text[found - 1]);
        const bool endsWord = end >= text.size() || !isIdentifierChar(text[end]);
        size_t after = end;
        bool matches = startsWord && endsWord;
        if (matches && call) {
            auto skipSpace = [&](size_t k) {
                while (k < text.size() && std::isspace(static_cast<unsigned char>(text[k]))) ++k;
                return k;
            };
            const size_t open = skipSpace(end);
            const size_t close = open < text.size() && text[open] == '(' ? skipSpace(open + 1) : text.size();
            matches = close < text.size() && text[close] == ')';
            after = close + 1;
        }
        out.append(text, i, found - i);
        if (matches) {
            out.append(replacement);
            i = after;
        } else {
            out.append(text, found, name.size());
            i = end;
        }
    }
    out.append(text, i, std::string::npos);
    return out;
}

std::string withoutVersionLines(std::string_view source) {
    std::string out;
    size_t start = 0;
    while (start <= source.size()) {
        size_t end = source.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) end = source.size();
        std::string_view line = source.substr(start, end - start);
        size_t first = 0;
        while (first < line.size() && (line[first] == ' ' || line[first] == '\t')) ++first;
        if (line.substr(first, 8) != "#version") {
            out.append(line);
            if (!last) out.push_back('\n');
        }
        if (last) break;
        start = end + 1;
    }
    return out;
}

}  // namespace

std::string webShaderSource(std::string_view source, bool vertexShader) {
    std::string body = withoutVersionLines(source);
    std::string header = "precision highp float;\n";
    if (vertexShader) {
        body = replaceIdentifier(body, "ftransform", kPositionAttribute, true);
        body = replaceIdentifier(body, "gl_MultiTexCoord0", kTexCoordAttribute, false);
        header += std::string("attribute vec4 ") + kPositionAttribute + ";\nattribute vec4 " + kTexCoordAttribute + ";\n";
    }
    return header + body;
}

}  // namespace vesk::webgl
