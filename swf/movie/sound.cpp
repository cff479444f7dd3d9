#include "swf/movie/sound.h"

#include "swf/base/vqswf_log.h"
#include "swf/io/membuf.h"
#include "swf/io/stream.h"
#include "swf/io/vq_file.h"
#include "swf/movie/movie_definition.h"

#include <climits>
#include <cstring>

namespace vqswf
{

sound_handler* s_sound_handler = nullptr;

void set_sound_handler(sound_handler* handler) { s_sound_handler = handler; }

sound_handler* get_sound_handler() { return s_sound_handler && s_sound_handler->is_open() ? s_sound_handler : nullptr; }

int get_sample_rate(int index)
{
	static const int s_sample_rate_table[4] = {5512, 11025, 22050, 44100};
	return index >= 0 && index < 4 ? s_sample_rate_table[index] : 0;
}

namespace
{
const int s_stepsize[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

const int s_index_update_2bits[2] = {-1, 2};
const int s_index_update_3bits[4] = {-1, -1, 2, 4};
const int s_index_update_4bits[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
const int s_index_update_5bits[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16};
const int* const s_index_update_tables[4] = {s_index_update_2bits, s_index_update_3bits, s_index_update_4bits,
                                             s_index_update_5bits};

const int kPacketSamples = 4096;

void decode_code(int code, int n_bits, int* sample, int* index)
{
	const int sign_bit = 1 << (n_bits - 1);
	const int magnitude = code & (sign_bit - 1);
	const int delta = ((2 * magnitude + 1) * s_stepsize[*index]) >> (n_bits - 1);
	int s = (code & sign_bit) ? *sample - delta : *sample + delta;
	if (s > 32767)
		s = 32767;
	else if (s < -32768)
		s = -32768;
	*sample = s;
	int i = *index + s_index_update_tables[n_bits - 2][magnitude];
	if (i < 0)
		i = 0;
	else if (i > 88)
		i = 88;
	*index = i;
}

// The rest of the tag as far as the data really goes, in a block of its own
// that the caller frees; null when it holds nothing.
unsigned char* read_rest_of_tag(stream* in, int* size)
{
	membuf bytes;
	*size = in->read_rest_of_tag(&bytes);
	if (*size == 0)
		return nullptr;
	unsigned char* data = static_cast<unsigned char*>(SwfAlloc(static_cast<unsigned>(*size), swf::SMH_DEFAULT));
	if (!data)
	{
		*size = 0;
		return nullptr;
	}
	std::memcpy(data, bytes.data(), static_cast<size_t>(*size));
	return data;
}
} // namespace

void adpcm_expand(int16_t* data, stream* in, int sample_count, int n_bits, bool stereo)
{
	while (sample_count > 0)
	{
		const int n = sample_count > kPacketSamples ? kPacketSamples : sample_count;
		if (!stereo)
		{
			int sample = in->read_sint(16);
			int index = static_cast<int>(in->read_uint(6));
			*data++ = static_cast<int16_t>(sample);
			for (int k = 1; k < n; ++k)
			{
				decode_code(static_cast<int>(in->read_uint(n_bits)), n_bits, &sample, &index);
				*data++ = static_cast<int16_t>(sample);
			}
		}
		else
		{
			int left = in->read_sint(16);
			int left_index = static_cast<int>(in->read_uint(6));
			int right = in->read_sint(16);
			int right_index = static_cast<int>(in->read_uint(6));
			*data++ = static_cast<int16_t>(left);
			*data++ = static_cast<int16_t>(right);
			for (int k = 1; k < n; ++k)
			{
				const int left_code = static_cast<int>(in->read_uint(n_bits));
				const int right_code = static_cast<int>(in->read_uint(n_bits));
				decode_code(left_code, n_bits, &left, &left_index);
				decode_code(right_code, n_bits, &right, &right_index);
				*data++ = static_cast<int16_t>(left);
				*data++ = static_cast<int16_t>(right);
			}
		}
		sample_count -= n;
	}
}

sound_sample::sound_sample(player* owner, int sound_id)
    : character_def(owner), m_sound_id(sound_id)
{
}

sound_sample::~sound_sample()
{
	if (s_sound_handler)
		s_sound_handler->delete_sound(m_sound_id);
}

void define_sound_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	const int id = in->read_u16();
	int format = static_cast<int>(in->read_uint(4));
	const int rate = static_cast<int>(in->read_uint(2));
	const bool sample_16bit = in->read_uint(1) != 0;
	const bool stereo = in->read_uint(1) != 0;
	const uint32_t sample_count = in->read_u32();
	if (!s_sound_handler)
		return;

	const int channels = stereo ? 2 : 1;
	void* data = nullptr;
	int data_bytes = 0;
	if (format == sound_handler::FORMAT_ADPCM)
	{
		// The tag's length is the file's word: the codes are decoded from the
		// bytes that are really there, and the samples sized against them.
		membuf codes;
		const int64_t left = in->read_rest_of_tag(&codes);
		vq_file code_file(vq_file::memory_buffer, codes.size(), codes.data());
		stream code_in(&code_file, codes.size());
		const int n_bits = static_cast<int>(code_in.read_uint(2)) + 2;
		// every packet holds a 22-bit head per channel, then one code per further sample
		const int64_t packets = (static_cast<int64_t>(sample_count) + kPacketSamples - 1) / kPacketSamples;
		const int64_t bits = channels * (packets * 22 + (static_cast<int64_t>(sample_count) - packets) * n_bits);
		const int64_t bytes = static_cast<int64_t>(sample_count) * 2 * channels;
		// the size field took 2 bits of what was left
		if ((bits > 0 && bits > left * 8 - 2) || bytes > INT_MAX)
		{
			log_error("define_sound_loader: %u samples do not fit in sound %d\n", sample_count, id);
			return;
		}
		data_bytes = static_cast<int>(bytes);
		if (data_bytes > 0)
		{
			int16_t* samples = static_cast<int16_t*>(SwfAlloc(static_cast<unsigned>(data_bytes), swf::SMH_DEFAULT));
			if (!samples)
				return;
			adpcm_expand(samples, &code_in, static_cast<int>(sample_count), n_bits, stereo);
			data = samples;
		}
		format = sound_handler::FORMAT_NATIVE16;
	}
	else
	{
		data = read_rest_of_tag(in, &data_bytes);
		if (format == sound_handler::FORMAT_RAW || format == sound_handler::FORMAT_UNCOMPRESSED)
		{
			const int64_t bits = static_cast<int64_t>(sample_count) * (sample_16bit ? 16 : 8) * channels;
			if (bits > static_cast<int64_t>(data_bytes) * 8)
			{
				log_error("define_sound_loader: %u samples do not fit in sound %d\n", sample_count, id);
				SwfFree(data);
				return;
			}
		}
		if (format == sound_handler::FORMAT_UNCOMPRESSED && sample_16bit)
			format = sound_handler::FORMAT_NATIVE16;
	}

	const int handler_id =
	    s_sound_handler->create_sound(data, data_bytes, static_cast<int>(sample_count),
	                                  static_cast<sound_handler::format_type>(format), get_sample_rate(rate), stereo);
	smart_ptr<sound_sample> sample = new (swf::SMH_DEFAULT) sound_sample(m->get_player(), handler_id);
	m->add_sound_sample(id, sample.get_ptr());
	SwfFree(data);
}

void start_sound_tag::read(stream* in, int tag_type, movie_definition_sub* m, const sound_sample* sample)
{
	in->read_uint(2); // reserved
	m_stop_playback = in->read_uint(1) != 0;
	in->read_uint(1); // no multiple
	const bool has_envelope = in->read_uint(1) != 0;
	const bool has_loops = in->read_uint(1) != 0;
	const bool has_out_point = in->read_uint(1) != 0;
	const bool has_in_point = in->read_uint(1) != 0;
	if (has_in_point)
		in->read_u32();
	if (has_out_point)
		in->read_u32();
	if (has_loops)
		m_loop_count = in->read_u16();
	if (has_envelope)
	{
		const int points = in->read_u8();
		m_envelopes.resize(points);
		for (int i = 0; i < points; ++i)
		{
			m_envelopes[i].m_mark44 = in->read_u32();
			m_envelopes[i].m_level0 = in->read_u16();
			m_envelopes[i].m_level1 = in->read_u16();
		}
	}
	m_handler_id = static_cast<uint16_t>(sample->get_sound_id());
}

void start_sound_tag::execute(character* target)
{
	if (!s_sound_handler)
		return;
	if (m_stop_playback)
		s_sound_handler->stop_sound(m_handler_id);
	else
		s_sound_handler->play_sound(m_handler_id, m_loop_count);
}

void start_sound_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	const int id = in->read_u16();
	sound_sample* sample = m->get_sound_sample(id);
	if (!sample)
	{
		if (s_sound_handler)
			log_error("start_sound_loader: sound_id %d is not defined\n", id);
		return;
	}
	if (!m->can_add_frame_tag())
		return;
	start_sound_tag* tag = new (swf::SMH_DEFAULT) start_sound_tag();
	tag->read(in, tag_type, m, sample);
	m->add_execute_tag(tag);
}

void sound_stream_head_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	in->read_u8(); // playback settings
	const int format = static_cast<int>(in->read_uint(4));
	const int rate = static_cast<int>(in->read_uint(2));
	in->read_uint(1); // 16-bit samples
	const bool stereo = in->read_uint(1) != 0;
	const int sample_count = in->read_u16();
	if (format == sound_handler::FORMAT_MP3)
		in->read_s16(); // latency
	if (sound_handler* handler = get_sound_handler())
	{
		const int id = handler->create_sound(nullptr, 0, sample_count, static_cast<sound_handler::format_type>(format),
		                                     get_sample_rate(rate), stereo);
		m->set_stream_sound(id, format);
	}
}

void sound_stream_block_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	if (m->get_stream_sound_id() < 0)
		return;
	if (m->get_stream_sound_start_frame() == -1)
		m->set_stream_sound_start_frame(m->get_loading_frame());
	if (m->get_stream_sound_format() == sound_handler::FORMAT_MP3)
	{
		in->read_u16(); // sample count
		in->read_s16(); // seek samples
	}
	int size = 0;
	unsigned char* data = read_rest_of_tag(in, &size);
	if (!data)
		return;
	if (sound_handler* handler = get_sound_handler())
		handler->append_sound(m->get_stream_sound_id(), data, size);
	SwfFree(data);
}

} // namespace vqswf
