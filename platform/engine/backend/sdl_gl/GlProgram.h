#pragma once
// A linked GLSL 3.30 program and its uniform locations, looked up once by name.
#include <string>
#include <unordered_map>

#include "platform/engine/Math.h"

namespace engine::gl {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; false (and `error`) on failure. `defines` ("#define X 1\n" lines) go
  /// after each source's #version line.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string& error,
             const std::string& defines = {});
  void Use() const;
  unsigned id() const { return program_; }

  /// -1 when the program has no such (active) uniform. `name` must live as long as the program (a
  /// literal, as every caller passes): it is kept by address, so a draw's lookups hash no text.
  int Location(const char* name);
  void Set(const char* name, int v);
  void Set(const char* name, float v);
  void Set(const char* name, const Vector2& v);
  void Set(const char* name, const Vector3& v);
  void Set(const char* name, const Vector4& v);
  void Set(const char* name, const Color& c);
  void Set(const char* name, const Matrix4x4& m);

 private:
  unsigned program_ = 0;
  std::unordered_map<std::string, int> locations_;
  std::unordered_map<const char*, int> byAddress_;
};

}  // namespace engine::gl
