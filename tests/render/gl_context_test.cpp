#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "gl_fixture.h"

// The suite runs twice, on desktop OpenGL and on OpenGL ES (ASYLUM_GLES=1): each run must have the
// context it names, or the second would only repeat the first.
TEST_F(GlTest, TheContextIsTheKindAskedFor) {
  const char* gles = std::getenv("ASYLUM_GLES");
  const bool wantES = gles && std::string(gles) == "1";
  EXPECT_EQ(!epoxy_is_desktop_gl(), wantES) << reinterpret_cast<const char*>(glGetString(GL_VERSION));
  EXPECT_GE(epoxy_gl_version(), wantES ? 30 : 33);
}
