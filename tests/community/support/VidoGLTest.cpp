#include "tests/community/support/VidoGLTest.h"

#include "community/graphics/CGLImage.h"
#include "community/graphics/CVidoStream.h"
#include "tools/writers/VidoResourceWriter.h"

namespace kvtest
{

void VidoGLTest::SetUp()
{
	GLTest::SetUp();
	if (Context)
		G.reset(new vido::CVidoGraphicsGL());
}

void VidoGLTest::TearDown()
{
	G.reset();
	GLTest::TearDown();
}

RGBA VidoGLTest::ui(int x, int y) const
{
	return pixel(319 - y, 479 - x);
}

void VidoGLTest::clear(uint8_t r, uint8_t g, uint8_t b)
{
	glClearColor(r / 255.f, g / 255.f, b / 255.f, 1.f);
	glClear(GL_COLOR_BUFFER_BIT);
}

vido::CGLImage* VidoGLTest::gtx(const std::string& bytes, bool flip)
{
	std::string copy = bytes;
	vido::CVidoMemoryStream s(&copy[0], static_cast<int>(copy.size()));
	return new vido::CGLImage(s, flip);
}

RGBA VidoGLTest::gradientTexel(int sx, int sy)
{
	return RGBA{static_cast<uint8_t>(16 * sx + 8), static_cast<uint8_t>(16 * sy + 8), 77, 255};
}

vido::CGLImage* VidoGLTest::gradient()
{
	std::string data;
	for (int row = 0; row < 16; ++row)
		for (int x = 0; x < 16; ++x)
		{
			const RGBA c = gradientTexel(x, 15 - row);
			data += static_cast<char>(c.r);
			data += static_cast<char>(c.g);
			data += static_cast<char>(c.b);
			data += static_cast<char>(c.a);
		}
	return gtx(vidoImageStream(0x1908, 0x1401, 16, 16, data));
}

} // namespace kvtest
