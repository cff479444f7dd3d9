#include "swf/script/action_buffer.h"

#include "swf/io/stream.h"

namespace vqswf
{

namespace
{
const uint8_t kActionEnd = 0x00;
const uint8_t kActionConstantPool = 0x88;
} // namespace

void action_buffer::read(stream* in)
{
	m_buffer = new (swf::SMH_DEFAULT) action_bytes();
	membuf& bytes = m_buffer->m_bytes;
	const int end = in->get_tag_end_position();
	bool offset_found = false;
	for (;;)
	{
		const int position = in->get_position();
		// a block without its end action stops at the end of its tag
		if (position >= end || in->at_end())
			break;
		const uint8_t code = in->read_u8();
		if (!offset_found && code != kActionConstantPool)
		{
			m_action_offset = position;
			offset_found = true;
		}
		if (code & 0x80)
		{
			const uint16_t length = in->read_u16();
			// a record that runs past its tag is left out whole
			if (in->at_end() || length > end - in->get_position())
				break;
			bytes.append(code);
			bytes.append(static_cast<unsigned char>(length & 0xFF));
			bytes.append(static_cast<unsigned char>(length >> 8));
			for (int i = 0; i < length; ++i)
				bytes.append(in->read_u8());
			continue;
		}
		bytes.append(code);
		if (code == kActionEnd)
			break;
	}
}

void action_buffer::execute(as_environment* env) const
{
	// the interpreter runs nothing yet
}

const unsigned char* action_buffer::get_bytes() const
{
	return m_buffer ? static_cast<const unsigned char*>(m_buffer->m_bytes.data()) : nullptr;
}

} // namespace vqswf
