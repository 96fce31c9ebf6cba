// The show's GLSL 1.10 sources made acceptable to WebGL's GLSL ES 1.00, changing only what that dialect
// needs: no `#version` line, a default float precision, and attributes the layer feeds standing in for
// the fixed-function inputs the vertex sources read.
#pragma once

#include <string>
#include <string_view>

namespace vesk::webgl {

// Attribute names bound to the layer's vertex layout (see shader_dialect.cpp for what is replaced).
inline constexpr const char* kPositionAttribute = "vesk_Position";
inline constexpr const char* kTexCoordAttribute = "vesk_MultiTexCoord0";

std::string webShaderSource(std::string_view source, bool vertexShader);

}  // namespace vesk::webgl
