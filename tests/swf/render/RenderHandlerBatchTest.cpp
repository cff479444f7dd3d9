// The render handler over a null driver that records every draw it is given:
// consecutive shapes share a draw, in their order, and a flush sends what is
// gathered before anything drawn after it.

#include "engine/video/CNullDriver.h"
#include "engine/video/S3DVertex.h"
#include "swf/render/render_handler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace vqswf;

namespace
{

// Each draw as the colours of its triangles' first corners, in index order.
class RecordingDriver : public ruv::video::CNullDriver
{
public:
	RecordingDriver()
	    : CNullDriver(nullptr, ruv::core::dimension2d<ruv::s32>(320, 240))
	{
	}
	void drawVertexPrimitiveList(const void* vertices, const void* indices, ruv::u32 vertex_start,
	                             ruv::u32 vertex_end, ruv::u32 primitives, ruv::video::E_VERTEX_TYPE vertex_type,
	                             ruv::scene::E_PRIMITIVE_TYPE type, ruv::video::E_INDEX_TYPE index_type,
	                             ruv::video::IDriverBinding** binding) override
	{
		const auto* arrays = static_cast<const ruv::video::S3DVertexComponentArrays*>(vertices);
		const auto* order = static_cast<const ruv::u16*>(indices);
		std::vector<ruv::u32> colours;
		for (ruv::u32 t = 0; t < primitives; ++t)
		{
			const ruv::u16 at = order[3 * t];
			EXPECT_LT(at, vertex_end);
			ruv::u32 c = 0;
			std::memcpy(&c, static_cast<const char*>(arrays->Color0.Data) + at * arrays->Color0.Stride, 4);
			colours.push_back(c);
		}
		Draws.push_back(colours);
		VertexEnds.push_back(vertex_end);
		CNullDriver::drawVertexPrimitiveList(vertices, indices, vertex_start, vertex_end, primitives, vertex_type,
		                                     type, index_type, binding);
	}
	std::vector<std::vector<ruv::u32> > Draws;
	std::vector<ruv::u32> VertexEnds;
};

// Two triangles of a square at x0..x0+100 twips, as a triangle list.
void drawSquare(render_handler* h, const rgba& colour, float x0)
{
	const float coords[12] = {x0, 0, x0 + 100, 0, x0 + 100, 100, x0, 0, x0 + 100, 100, x0, 100};
	h->fill_style_color(render_handler::LEFT_STYLE, colour);
	h->draw_triangle_list(coords, 6);
}

ruv::u32 driverColour(const rgba& c) { return ruv::video::SColor(c.a, c.r, c.g, c.b).color; }

struct RenderHandlerBatch : ::testing::Test
{
	void SetUp() override
	{
		Driver = new RecordingDriver();
		Handler = create_render_handler_vezirari(Driver);
		Handler->begin_display(rgba(0, 0, 0, 0), 0, 0, 320, 240, 0, 6400, 0, 4800);
	}
	void TearDown() override
	{
		delete Handler;
		Driver->drop();
	}
	RecordingDriver* Driver = nullptr;
	render_handler* Handler = nullptr;
};

} // namespace

TEST_F(RenderHandlerBatch, ConsecutiveShapesAndLinesShareOneDrawInTheirOrder)
{
	const rgba red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
	drawSquare(Handler, red, 0);
	drawSquare(Handler, green, 50);
	const float line[4] = {0, 200, 300, 200};
	Handler->line_style_color(blue);
	Handler->line_style_width(20);
	Handler->draw_line_strip(line, 2);
	EXPECT_TRUE(Driver->Draws.empty()); // nothing is sent before it must be
	Handler->end_display();
	ASSERT_EQ(Driver->Draws.size(), 1u);
	const std::vector<ruv::u32> expected = {driverColour(red), driverColour(red), driverColour(green),
	                                        driverColour(green), driverColour(blue), driverColour(blue)};
	EXPECT_EQ(Driver->Draws[0], expected);
}

TEST_F(RenderHandlerBatch, AFlushSendsWhatIsGatheredBeforeWhatComesAfter)
{
	const rgba red(255, 0, 0, 255), green(0, 255, 0, 255);
	drawSquare(Handler, red, 0);
	Handler->flush();
	ASSERT_EQ(Driver->Draws.size(), 1u);
	drawSquare(Handler, green, 0);
	Handler->flush();
	Handler->flush(); // nothing left: no empty draw
	Handler->end_display();
	ASSERT_EQ(Driver->Draws.size(), 2u);
	EXPECT_EQ(Driver->Draws[0], (std::vector<ruv::u32>{driverColour(red), driverColour(red)}));
	EXPECT_EQ(Driver->Draws[1], (std::vector<ruv::u32>{driverColour(green), driverColour(green)}));
}

TEST_F(RenderHandlerBatch, AShapeWithSharedPointsIsIndexedInItsTrianglesOrder)
{
	// a mesh strip: four points, two triangles that share two of them
	const rgba red(255, 0, 0, 255);
	Handler->fill_style_color(render_handler::LEFT_STYLE, red);
	const float strip[8] = {0, 0, 100, 0, 0, 100, 100, 100};
	Handler->draw_mesh_strip(strip, 4);
	Handler->end_display();
	ASSERT_EQ(Driver->Draws.size(), 1u);
	EXPECT_EQ(Driver->Draws[0].size(), 2u);
	EXPECT_EQ(Driver->VertexEnds[0], 4u); // each point once
}

TEST_F(RenderHandlerBatch, AFullyTransparentFillOrLineSendsNothing)
{
	const rgba clear(255, 0, 0, 0), red(255, 0, 0, 255);
	// clear in its own colour, and opaque under a colour transform that takes its alpha away
	cxform faded;
	faded.m_[3][0] = 0;
	struct Case
	{
		const char* what;
		rgba colour;
		const cxform* transform;
	} cases[] = {{"a clear colour", clear, nullptr}, {"an opaque colour faded out", red, &faded}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		Handler->set_cxform(c.transform ? *c.transform : cxform());
		drawSquare(Handler, c.colour, 0);
		const float strip[8] = {0, 0, 100, 0, 0, 100, 100, 100};
		Handler->draw_mesh_strip(strip, 4);
		const float line[4] = {0, 200, 300, 200};
		Handler->line_style_color(c.colour);
		Handler->line_style_width(20);
		Handler->draw_line_strip(line, 2);
		Handler->flush();
		EXPECT_TRUE(Driver->Draws.empty());
	}
	// what shows is still sent
	Handler->set_cxform(cxform());
	drawSquare(Handler, red, 0);
	Handler->end_display();
	ASSERT_EQ(Driver->Draws.size(), 1u);
	EXPECT_EQ(Driver->Draws[0], (std::vector<ruv::u32>{driverColour(red), driverColour(red)}));
}

TEST_F(RenderHandlerBatch, ARecordingIsDrawnAgainAsItsOwnVerticesInItsOrder)
{
	const rgba red(255, 0, 0, 255), green(0, 255, 0, 255);
	drawSquare(Handler, green, 200); // gathered before the recording, not part of it
	render_cache cache;
	Handler->set_render_cache(&cache);
	drawSquare(Handler, red, 0);
	Handler->flush(); // a recording cut by a flush keeps both parts
	drawSquare(Handler, green, 50);
	Handler->set_render_cache(nullptr);
	Handler->flush();
	Driver->Draws.clear();
	Driver->VertexEnds.clear();

	Handler->draw(&cache);
	Handler->draw(&cache);
	Handler->end_display();
	ASSERT_EQ(Driver->Draws.size(), 1u);
	const ruv::u32 r = driverColour(red), g = driverColour(green);
	EXPECT_EQ(Driver->Draws[0], (std::vector<ruv::u32>{r, r, g, g, r, r, g, g}));
	EXPECT_EQ(Driver->VertexEnds[0], 24u);
}
