// Reads the input as the body of a shape tag (after its id) and draws it over
// the engine's null driver: the first byte picks DefineShape 1 to 4 or
// DefineMorphShape 1 and 2 (drawn at a ratio from the second byte), the rest
// is the body. The body is given its own tag, so no read may leave it.
#include "engine/video/CNullDriver.h"
#include "swf/base/vqswf_log.h"
#include "swf/io/stream.h"
#include "swf/io/vq_file.h"
#include "swf/render/render_handler.h"
#include "swf/render/shape_character_def.h"

#include <cstdint>
#include <string>

using namespace vqswf;

namespace
{
void quiet(bool, const char*) {}
const int kTagTypes[6] = {2, 22, 32, 83, 46, 84};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 2 || size > 1 << 20)
		return 0;
	register_log_callback(quiet);
	static ruv::video::IVideoDriver* s_driver =
	    ruv::video::createNullDriver(nullptr, ruv::core::dimension2d<ruv::s32>(320, 240));
	static render_handler* s_handler = create_render_handler_vezirari(s_driver);
	set_render_handler(s_handler);

	const int type = kTagTypes[data[0] % 6];
	const float ratio = data[1] / 255.0f;
	// a long tag header, the id, then the body
	const uint32_t length = static_cast<uint32_t>(size - 2 + 2);
	std::string bytes;
	bytes += static_cast<char>(((type << 6) | 0x3F) & 0xFF);
	bytes += static_cast<char>((type << 6 | 0x3F) >> 8);
	for (int i = 0; i < 4; ++i)
		bytes += static_cast<char>((length >> (8 * i)) & 0xFF);
	bytes += std::string("\x01\x00", 2);
	bytes.append(reinterpret_cast<const char*>(data + 2), size - 2);

	vq_file file(vq_file::memory_buffer, static_cast<int>(bytes.size()), &bytes[0]);
	stream in(&file, static_cast<int>(bytes.size()));
	in.open_tag();
	in.read_u16();
	smart_ptr<shape_character_def> shape;
	if (type == 46 || type == 84)
	{
		smart_ptr<morph2_character_def> morph = new morph2_character_def(nullptr);
		morph->read(&in, type, true, nullptr);
		morph->set_ratio(ratio);
		shape = morph.get_ptr();
	}
	else
	{
		shape = new shape_character_def(nullptr);
		shape->read(&in, type, true, nullptr);
	}
	in.close_tag();

	s_handler->begin_display(rgba(0, 0, 0, 255), 0, 0, 320, 240, 0, 6400, 0, 4800);
	matrix m;
	m.m_[0][0] = 0.5f + ratio;
	m.m_[1][1] = 0.5f + ratio;
	s_handler->set_matrix(m);
	shape->display(m, cxform::identity, s_handler->get_pixel_scale(), shape->get_fill_styles(),
	               shape->get_line_styles());
	s_handler->end_display();
	shape->point_test_local(100.0f, 100.0f);
	return 0;
}
