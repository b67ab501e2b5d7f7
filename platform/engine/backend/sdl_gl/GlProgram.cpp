/*
 * Turns a pair of shader sources into a linked GL program and sets its uniforms by name. Build
 * compiles both stages and links them, and has to succeed before Use or the setters mean anything.
 * The setters write to whichever program is current, so Use comes first. Each setter finds its
 * uniform through Location, which asks GL once per name and remembers the answer.
 */
#include "platform/engine/backend/sdl_gl/GlProgram.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

namespace engine::gl {
namespace {
GLuint Compile(GLenum kind, const char* source, const std::string& defines, std::string& error) {
  GLuint s = glCreateShader(kind);
  std::string text = source;
  // GLSL wants #version ahead of other code, so the defines go in after the first line, or at the
  // end when the source has no newline.
  if (!defines.empty()) {
    std::size_t eol = text.find('\n');
    text.insert(eol == std::string::npos ? text.size() : eol + 1, defines);
  }
  const char* src = text.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error,
                      const std::string& defines) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, defines, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, defines, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  // Attribute slots are fixed so that one vertex layout serves every program.
  glBindAttribLocation(p, 0, "aPosition");
  glBindAttribLocation(p, 1, "aNormal");
  glBindAttribLocation(p, 2, "aUV");
  glBindAttribLocation(p, 3, "aColor");
  // Attribute bindings take effect at link time, so they have to be made before this call.
  glLinkProgram(p);
  // A shader still attached is only marked for deletion; GL frees it when the program lets go of
  // it.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("link: ") + log;
    glDeleteProgram(p);
    return false;
  }
  // Stored only after a good link, so a failed Build leaves program_ as it was.
  program_ = p;
  return true;
}

void GlProgram::Use() const { glUseProgram(program_); }

int GlProgram::Location(const char* name) {
  // The address is tried first; the text map behind it lets two literals with equal text share one
  // GL query. A missing uniform's -1 is cached too, and glUniform calls ignore that location.
  if (auto at = byAddress_.find(name); at != byAddress_.end()) return at->second;
  int loc;
  if (auto it = locations_.find(name); it != locations_.end()) {
    loc = it->second;
  } else {
    loc = glGetUniformLocation(program_, name);
    locations_.emplace(name, loc);
  }
  byAddress_.emplace(name, loc);
  return loc;
}

void GlProgram::Set(const char* name, int v) { glUniform1i(Location(name), v); }
void GlProgram::Set(const char* name, float v) { glUniform1f(Location(name), v); }
void GlProgram::Set(const char* name, const Vector2& v) { glUniform2f(Location(name), v.x, v.y); }
void GlProgram::Set(const char* name, const Vector3& v) { glUniform3f(Location(name), v.x, v.y, v.z); }
void GlProgram::Set(const char* name, const Vector4& v) { glUniform4f(Location(name), v.x, v.y, v.z, v.w); }
void GlProgram::Set(const char* name, const Color& c) { glUniform4f(Location(name), c.r, c.g, c.b, c.a); }
void GlProgram::Set(const char* name, const Matrix4x4& m) {
  glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine::gl
