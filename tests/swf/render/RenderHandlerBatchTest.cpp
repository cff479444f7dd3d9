// The render handler over a null driver that records every draw it is given:
// consecutive shapes share a draw, in their order, and a flush sends what is
// gathered before anything drawn after it; a recording is drawn again from its
// vertices while the stage stands as it did.

#include "engine/video/CNullDriver.h"
#include "engine/video/S3DVertex.h"
#include "swf/render/bitmap_info.h"
#include "swf/render/render_handler.h"
#include "tests/engine/video/TestTexture.h"
#include "tests/swf/support/PlacingHandler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace vqswf;

namespace
{

// Each draw as the colours of its triangles' first corners, in index order, and
// the screen positions of all its corners.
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
		std::vector<float> corners;
		for (ruv::u32 t = 0; t < primitives; ++t)
		{
			const ruv::u16 at = order[3 * t];
			EXPECT_LT(at, vertex_end);
			ruv::u32 c = 0;
			std::memcpy(&c, static_cast<const char*>(arrays->Color0.Data) + at * arrays->Color0.Stride, 4);
			colours.push_back(c);
			for (int k = 0; k < 3; ++k)
			{
				float xy[2];
				std::memcpy(xy, static_cast<const char*>(arrays->Position.Data) +
				                    order[3 * t + k] * arrays->Position.Stride,
				            sizeof(xy));
				corners.insert(corners.end(), xy, xy + 2);
			}
		}
		Draws.push_back(colours);
		Corners.push_back(corners);
		VertexEnds.push_back(vertex_end);
		CNullDriver::drawVertexPrimitiveList(vertices, indices, vertex_start, vertex_end, primitives, vertex_type,
		                                     type, index_type, binding);
	}
	void clear()
	{
		Draws.clear();
		Corners.clear();
		VertexEnds.clear();
	}
	std::vector<std::vector<ruv::u32> > Draws;
	std::vector<std::vector<float> > Corners;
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

// Two squares and a line between them.
void drawScene(render_handler* h)
{
	drawSquare(h, rgba(255, 0, 0, 255), 0);
	drawSquare(h, rgba(0, 255, 0, 255), 300);
	const float line[4] = {100, 50, 300, 50};
	h->line_style_color(rgba(0, 0, 255, 255));
	h->line_style_width(20);
	h->draw_line_strip(line, 2);
}

// Where a display puts the stage on the 320 by 240 screen.
struct Stage
{
	const char* what;
	int orientation;
	bool wire_frame;
	int viewport_x;
	int viewport_y;
	// twips across the viewport's width
	float width;
};

void beginStage(render_handler* h, const Stage& s)
{
	h->set_orientation(s.orientation);
	h->set_wire_frame(s.wire_frame);
	h->begin_display(rgba(0, 0, 0, 0), s.viewport_x, s.viewport_y, 320, 240, 0, s.width, 0, s.width * 0.75f);
}

struct RenderHandlerBatch : ::testing::Test
{
	void SetUp() override
	{
		Driver = new RecordingDriver();
		Handler = new kvtest::PlacingHandler(Driver);
		Handler->begin_display(rgba(0, 0, 0, 0), 0, 0, 320, 240, 0, 6400, 0, 4800);
	}
	void TearDown() override
	{
		delete Handler;
		Driver->drop();
	}
	RecordingDriver* Driver = nullptr;
	kvtest::PlacingHandler* Handler = nullptr;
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
	Driver->clear();
	Handler->Placed = 0;

	Handler->draw(&cache);
	Handler->draw(&cache);
	Handler->end_display();
	ASSERT_EQ(Driver->Draws.size(), 1u);
	const ruv::u32 r = driverColour(red), g = driverColour(green);
	EXPECT_EQ(Driver->Draws[0], (std::vector<ruv::u32>{r, r, g, g, r, r, g, g}));
	EXPECT_EQ(Driver->VertexEnds[0], 24u);
	// copied as they were placed: no shape is placed again
	EXPECT_EQ(Handler->Placed, 0);
}

// A recording's vertices were placed for one stage: on another (moved, scaled, turned, in wire
// frame) its calls are placed again, as a frame without the recording would place them.
TEST_F(RenderHandlerBatch, ARecordingIsPlacedAgainOnAStageOtherThanTheOneItWasPlacedOn)
{
	Handler->end_display();
	const Stage recorded = {"the same stage", 0, false, 0, 0, 6400};
	const Stage stages[] = {recorded,
	                        {"the viewport moved", 0, false, 10, 20, 6400},
	                        {"the stage scaled", 0, false, 0, 0, 3200},
	                        {"turned half", 2, false, 0, 0, 6400},
	                        {"drawn in wire frame", 0, true, 0, 0, 6400}};
	for (const Stage& stage : stages)
	{
		SCOPED_TRACE(stage.what);
		render_cache cache;
		beginStage(Handler, recorded);
		Handler->set_render_cache(&cache);
		drawScene(Handler);
		Handler->set_render_cache(nullptr);
		Handler->end_display();

		Driver->clear();
		beginStage(Handler, stage);
		drawScene(Handler);
		Handler->end_display();
		const std::vector<std::vector<float> > fresh = Driver->Corners;
		const std::vector<std::vector<ruv::u32> > freshColours = Driver->Draws;
		ASSERT_FALSE(fresh.empty());

		Driver->clear();
		Handler->Placed = 0;
		beginStage(Handler, stage);
		Handler->draw(&cache);
		Handler->end_display();
		EXPECT_EQ(Driver->Corners, fresh);
		EXPECT_EQ(Driver->Draws, freshColours);
		if (&stage == &stages[0])
		{
			EXPECT_EQ(Handler->Placed, 0);
		}
	}
	beginStage(Handler, recorded);
}

// A bitmap drawn fully transparent (its colour, or a fill under a colour transform that takes the
// alpha away) is sent to no draw call; at an alpha of 1 it still is.
TEST_F(RenderHandlerBatch, AFullyTransparentBitmapSendsNothingAndANearlyTransparentOneIsDrawn)
{
	ruvtest::TestTexture* texture = new ruvtest::TestTexture("bitmap", 64, 64);
	const smart_ptr<bitmap_info> bitmap = render::create_bitmap_info_texture(texture);
	texture->drop();
	const auto drawBitmaps = [&](uint8_t alpha) {
		rect coords;
		coords.x_max = coords.y_max = 100;
		rect uv;
		uv.x_max = uv.y_max = 1;
		Handler->draw_bitmap(matrix(), bitmap.get_ptr(), coords, uv, rgba(255, 255, 255, alpha));
		cxform faded;
		faded.m_[3][0] = 0;
		faded.m_[3][1] = alpha;
		Handler->set_cxform(faded);
		matrix tex;
		tex.m_[0][0] = tex.m_[1][1] = 0.01f;
		Handler->fill_style_bitmap(render_handler::LEFT_STYLE, bitmap.get_ptr(), tex, render_handler::WRAP_CLAMP);
		const float square[12] = {0, 0, 100, 0, 100, 100, 0, 0, 100, 100, 0, 100};
		Handler->draw_triangle_list(square, 6);
		Handler->set_cxform(cxform());
		Handler->flush();
	};
	drawBitmaps(0);
	EXPECT_TRUE(Driver->Draws.empty());
	drawBitmaps(1);
	Handler->end_display();
	ASSERT_EQ(Driver->Draws.size(), 1u);
	const ruv::u32 faint = driverColour(rgba(255, 255, 255, 1));
	EXPECT_EQ(Driver->Draws[0], (std::vector<ruv::u32>{faint, faint, faint, faint}));
}
