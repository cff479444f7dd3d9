#include "swf/io/stream.h"
#include "swf/io/vq_file.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/movie/sound.h"
#include "tools/writers/SwfWriter.h"
#include "tests/swf/support/MovieTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vqswf;
using namespace kvtest;

namespace
{
// Records what the player hands to an audio back end.
struct RecordingSoundHandler : sound_handler
{
	struct Sound
	{
		std::string data;
		bool null_data;
		int sample_count;
		int format;
		int rate;
		bool stereo;
	};

	int create_sound(void* data, int bytes, int sample_count, format_type format, int rate, bool stereo) override
	{
		Sounds.push_back({data ? std::string(static_cast<const char*>(data), static_cast<size_t>(bytes)) : std::string(),
		                  data == nullptr, sample_count, format, rate, stereo});
		return static_cast<int>(Sounds.size()) + 100;
	}
	void append_sound(int id, void* data, int bytes) override
	{
		Appended.push_back(std::to_string(id) + ":" + std::string(static_cast<const char*>(data), static_cast<size_t>(bytes)));
	}
	void play_sound(int id, int loops) override { Events.push_back("play " + std::to_string(id) + " " + std::to_string(loops)); }
	void stop_sound(int id) override { Events.push_back("stop " + std::to_string(id)); }
	void delete_sound(int id) override { Events.push_back("delete " + std::to_string(id)); }
	bool is_open() override { return Open; }

	std::vector<Sound> Sounds;
	std::vector<std::string> Appended;
	std::vector<std::string> Events;
	bool Open = true;
};

std::vector<int16_t> samplesOf(const std::string& data)
{
	std::vector<int16_t> out(data.size() / 2);
	for (size_t i = 0; i < out.size(); ++i)
		out[i] = static_cast<int16_t>(static_cast<uint8_t>(data[2 * i]) | (static_cast<uint8_t>(data[2 * i + 1]) << 8));
	return out;
}

// Decodes ADPCM data as a DefineSound body would.
std::vector<int16_t> expand(const std::string& adpcm, int sample_count, bool stereo)
{
	std::string bytes = adpcm;
	vq_file file(vq_file::memory_buffer, static_cast<int>(bytes.size()), &bytes[0]);
	stream in(&file);
	const int bits = static_cast<int>(in.read_uint(2)) + 2;
	std::vector<int16_t> out(static_cast<size_t>(sample_count) * (stereo ? 2 : 1));
	adpcm_expand(out.data(), &in, sample_count, bits, stereo);
	return out;
}

std::vector<int16_t> wave(int n, int channels)
{
	std::vector<int16_t> s;
	for (int i = 0; i < n * channels; ++i)
		s.push_back(static_cast<int16_t>((i * 977) % 30000 - 15000 + ((i % channels) ? 3000 : 0)));
	return s;
}
} // namespace

TEST(SoundTags, WithoutAHandlerSoundsAreReadAndDropped)
{
	SwfLog log;
	MovieFiles files;
	const std::string tags = swfDefineSound(3, 3, 1, true, false, 2, "abcd") +
	                         swfTag(15, SwfBits().u16(3).u8(0).bytes()) + swfExportAssets({{3, "beep"}});
	smart_ptr<movie_def_impl> m = files.load("nosound.swf", swfMovie(tags + showFrame() + endTag(), false));
	ASSERT_TRUE(m);
	EXPECT_EQ(m->get_sound_sample(3), nullptr);
	EXPECT_EQ(m->get_playlist(0).size(), 0);
	EXPECT_EQ(log.countContaining("start_sound_loader"), 0);
	EXPECT_EQ(log.count("export error: don't know how to export resource 'beep'\n"), 1);
}

TEST(SoundTags, DefineSoundHandsTheDataToTheHandler)
{
	RecordingSoundHandler handler;
	set_sound_handler(&handler);
	std::vector<int16_t> decoded;
	const std::string adpcm = swfAdpcm(wave(10, 2), true, 4, &decoded);
	const std::string tags = swfDefineSound(1, 3, 3, true, false, 2, "abcd") + swfDefineSound(2, 3, 0, false, true, 2, "wxyz") +
	                         swfDefineSound(3, 1, 2, true, true, 10, adpcm) + swfDefineSound(4, 2, 1, false, false, 1152, "mp3!");
	{
		SwfLog log;
		MovieFiles files;
		smart_ptr<movie_def_impl> m = files.load("sounds.swf", swfMovie(tags + showFrame() + endTag(), false));
		ASSERT_TRUE(m);
		ASSERT_EQ(handler.Sounds.size(), 4u);
		// 16-bit uncompressed data becomes the host's 16-bit format; 8-bit stays
		EXPECT_EQ(handler.Sounds[0].format, sound_handler::FORMAT_NATIVE16);
		EXPECT_EQ(handler.Sounds[0].data, "abcd");
		EXPECT_EQ(handler.Sounds[0].rate, 44100);
		EXPECT_EQ(handler.Sounds[1].format, sound_handler::FORMAT_UNCOMPRESSED);
		EXPECT_EQ(handler.Sounds[1].rate, 5512);
		EXPECT_TRUE(handler.Sounds[1].stereo);
		EXPECT_EQ(handler.Sounds[2].format, sound_handler::FORMAT_NATIVE16);
		EXPECT_EQ(handler.Sounds[2].sample_count, 10);
		EXPECT_EQ(samplesOf(handler.Sounds[2].data), decoded);
		EXPECT_EQ(handler.Sounds[3].format, sound_handler::FORMAT_MP3);
		EXPECT_EQ(handler.Sounds[3].data, "mp3!");
		ASSERT_NE(m->get_sound_sample(3), nullptr);
		EXPECT_TRUE(m->get_sound_sample(3)->is(12));
		EXPECT_EQ(m->get_sound_sample(3)->get_sound_id(), 103);
	}
	// each sample gives its sound back, then the movie its (absent) stream sound
	ASSERT_EQ(handler.Events.size(), 5u);
	EXPECT_EQ(handler.Events.back(), "delete -1");
	std::vector<std::string> samples(handler.Events.begin(), handler.Events.end() - 1);
	std::sort(samples.begin(), samples.end());
	EXPECT_EQ(samples, (std::vector<std::string>{"delete 101", "delete 102", "delete 103", "delete 104"}));
	set_sound_handler(nullptr);
}

TEST(SoundTags, SampleCountsTheTagCannotHoldAreRefused)
{
	RecordingSoundHandler handler;
	set_sound_handler(&handler);
	SwfLog log;
	MovieFiles files;
	const std::string adpcm = swfAdpcm(wave(100, 1), false, 2);
	// a short body: the rest of the tag is never a negative size
	const std::string cut = swfTag(14, SwfBits().u16(6).u8(0x20).bytes());
	const std::string tags = swfDefineSound(1, 1, 0, true, false, 0xFFFFFFF0u, adpcm) + swfDefineSound(2, 1, 0, true, false, 104, adpcm) +
	                         swfDefineSound(3, 1, 0, true, false, 100, adpcm) + swfDefineSound(4, 3, 0, true, true, 3, "abcdefghijk") +
	                         swfDefineSound(5, 0, 0, false, false, 4, "abcd") + cut + swfTag(2, "");
	smart_ptr<movie_def_impl> m = files.load("counts.swf", swfMovie(tags + showFrame() + endTag(), false));
	ASSERT_TRUE(m);
	EXPECT_EQ(m->get_sound_sample(1), nullptr);
	EXPECT_EQ(m->get_sound_sample(2), nullptr);
	EXPECT_NE(m->get_sound_sample(3), nullptr);
	EXPECT_EQ(m->get_sound_sample(4), nullptr);
	EXPECT_NE(m->get_sound_sample(5), nullptr);
	EXPECT_EQ(log.countContaining("samples do not fit in sound"), 3);
	ASSERT_EQ(handler.Sounds.size(), 3u);
	EXPECT_EQ(handler.Sounds[2].data.size(), 0u);
	EXPECT_TRUE(handler.Sounds[2].null_data);
	EXPECT_EQ(handler.Sounds[2].format, sound_handler::FORMAT_MP3);
	m = nullptr;
	set_sound_handler(nullptr);
}

TEST(SoundAdpcm, DecodesWhatTheEncoderMeant)
{
	for (const bool stereo : {false, true})
		for (int bits = 2; bits <= 5; ++bits)
			for (const int count : {1, 2, 4096, 4097, 9000})
			{
				SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(count) + (stereo ? " stereo" : " mono"));
				std::vector<int16_t> decoded;
				const std::string data = swfAdpcm(wave(count, stereo ? 2 : 1), stereo, bits, &decoded);
				EXPECT_EQ(expand(data, count, stereo), decoded);
			}
}

TEST(SoundAdpcm, CodesStepAndClampAsSpecified)
{
	// 4-bit code 0x9 at step index 0: the sample falls by (3 * 7) >> 3 = 2 and the index stays 0
	SwfBits down;
	down.ub(2, 2).sb(16, 1000).ub(6, 0).ub(4, 0x9).ub(4, 0x9);
	EXPECT_EQ(expand(down.bytes(), 3, false), (std::vector<int16_t>{1000, 998, 996}));
	// one sample reads no code
	SwfBits one;
	one.ub(2, 0).sb(16, -5).ub(6, 0);
	EXPECT_EQ(expand(one.bytes(), 1, false), (std::vector<int16_t>{-5}));
	// a rise beyond 32767 stays there
	SwfBits up;
	up.ub(2, 3).sb(16, 32760).ub(6, 88).ub(5, 0xF);
	EXPECT_EQ(expand(up.bytes(), 2, false), (std::vector<int16_t>{32760, 32767}));
	// the second packet of 4097 samples holds one sample, with its own head
	std::vector<int16_t> decoded;
	std::vector<int16_t> input = wave(4097, 1);
	input[4096] = 1234;
	const std::string data = swfAdpcm(input, false, 3, &decoded);
	EXPECT_EQ(expand(data, 4097, false).back(), 1234);
}

TEST(SoundTags, StartSoundPlaysOrStopsTheDefinedSound)
{
	RecordingSoundHandler handler;
	set_sound_handler(&handler);
	SwfLog log;
	MovieFiles files;
	const std::string play = swfTag(15, SwfBits().u16(1).u8(0x00).bytes());
	const std::string loop = swfTag(15, SwfBits().u16(1).ub(2, 0).ub(1, 0).ub(1, 0).ub(1, 1).ub(1, 1).ub(1, 1).ub(1, 1)
	                                        .u32(10).u32(20).u16(3).u8(2).u32(0).u16(1).u16(2).u32(44).u16(3).u16(4).bytes());
	const std::string stop = swfTag(15, SwfBits().u16(1).u8(0x20).bytes());
	const std::string tags = swfDefineSound(1, 3, 0, false, false, 1, "x") + play + loop + stop + swfTag(15, SwfBits().u16(9).u8(0).bytes());
	smart_ptr<movie_def_impl> m = files.load("start.swf", swfMovie(tags + showFrame() + endTag(), false));
	ASSERT_TRUE(m);
	EXPECT_EQ(log.count("start_sound_loader: sound_id 9 is not defined\n"), 1);
	ASSERT_EQ(m->get_playlist(0).size(), 3);
	const start_sound_tag* looped = static_cast<const start_sound_tag*>(m->get_playlist(0)[1]);
	EXPECT_EQ(looped->m_loop_count, 3);
	ASSERT_EQ(looped->m_envelopes.size(), 2);
	EXPECT_EQ(looped->m_envelopes[1].m_mark44, 44u);
	EXPECT_EQ(looped->m_envelopes[1].m_level1, 4);

	RecordingTarget target(nullptr, m.get_ptr());
	target.execute_frame_tags(0, false);
	EXPECT_EQ(handler.Events, (std::vector<std::string>{"play 101 0", "play 101 3", "stop 101"}));
	// going over the frame again, or back, plays nothing
	handler.Events.clear();
	target.execute_frame_tags(0, true);
	target.execute_frame_tags_reverse(0);
	EXPECT_TRUE(handler.Events.empty());
	m = nullptr;
	set_sound_handler(nullptr);
}

TEST(SoundTags, StreamBlocksGoToTheStreamOfTheMovie)
{
	RecordingSoundHandler handler;
	set_sound_handler(&handler);
	MovieFiles files;
	const std::string head = swfTag(45, SwfBits().u8(0).ub(4, 2).ub(2, 3).ub(1, 1).ub(1, 1).u16(576).u16(0).bytes());
	const std::string block = swfTag(19, SwfBits().u16(576).u16(0).raw("frame data").bytes());
	const std::string tags = showFrame() + head + block + showFrame() + block + showFrame() + endTag();
	smart_ptr<movie_def_impl> m = files.load("stream.swf", swfMovie(tags, false, 8, 3));
	ASSERT_TRUE(m);
	ASSERT_EQ(handler.Sounds.size(), 1u);
	EXPECT_TRUE(handler.Sounds[0].null_data);
	EXPECT_EQ(handler.Sounds[0].sample_count, 576);
	EXPECT_EQ(handler.Sounds[0].format, sound_handler::FORMAT_MP3);
	EXPECT_EQ(handler.Sounds[0].rate, 44100);
	EXPECT_EQ(m->get_stream_sound_id(), 101);
	EXPECT_EQ(m->get_stream_sound_start_frame(), 1);
	EXPECT_EQ(handler.Appended, (std::vector<std::string>{"101:frame data", "101:frame data"}));
	m = nullptr;
	files.Player = new player(nullptr);
	EXPECT_EQ(handler.Events, (std::vector<std::string>{"delete 101"}));

	// a closed handler takes no stream
	handler.Open = false;
	handler.Sounds.clear();
	smart_ptr<movie_def_impl> closed = files.load("stream2.swf", swfMovie(tags, false, 8, 3));
	EXPECT_TRUE(handler.Sounds.empty());
	EXPECT_EQ(closed->get_stream_sound_id(), -1);
	closed = nullptr;
	set_sound_handler(nullptr);
}

TEST(SoundTags, TagLengthsBeyondTheFileGiveOnlyTheBytesThere)
{
	// The header and the last tag both claim about 2 GB; the file holds a few
	// bytes. Loaders that take the rest of a tag get those bytes, and counts
	// are weighed against them, not against the claimed length.
	auto claimingTag = [](int type, const std::string& body) {
		return SwfBits().u16(static_cast<unsigned>(type << 6 | 63)).u32(0x7FFFFF00u).raw(body).bytes();
	};
	const std::string head = swfTag(45, SwfBits().u8(0).ub(4, 3).ub(2, 3).ub(1, 0).ub(1, 0).u16(5).bytes());
	// 100,000,000 strings in the byte-code block's string pool
	const std::string abc = SwfBits().u32(0).str("block").u16(16).u16(46).u8(0).u8(0).u8(0).raw("\x80\xC2\xD7\x2F").bytes();
	struct Case
	{
		const char* name;
		std::string tag;
		const char* message; // expected in the log; null for none
		std::vector<std::string> appended;
	};
	const Case cases[] = {
	    {"raw sound", claimingTag(14, SwfBits().u16(1).ub(4, 0).ub(2, 0).ub(1, 0).ub(1, 0).u32(5).raw("abcde").bytes()),
	     nullptr, {}},
	    {"ADPCM sound", claimingTag(14, SwfBits().u16(1).ub(4, 1).ub(2, 0).ub(1, 1).ub(1, 0).u32(1000000000u).raw("0123456789").bytes()),
	     "samples do not fit in sound", {}},
	    {"stream block", head + claimingTag(19, "frame data"), nullptr, {"101:frame data"}},
	    {"byte-code block", claimingTag(82, abc), "byte-code block ends before its tables", {}},
	};
	for (const bool compressed : {false, true})
		for (const Case& c : cases)
		{
			SCOPED_TRACE(std::string(c.name) + (compressed ? " CWS" : " FWS"));
			RecordingSoundHandler handler;
			set_sound_handler(&handler);
			SwfLog log;
			MovieFiles files;
			smart_ptr<movie_def_impl> m =
			    files.load("claims.swf", swfMovie(showFrame() + c.tag, compressed, 8, 2, 0x1E00, 0x7FFFFF00));
			ASSERT_TRUE(m);
			if (std::string(c.name) == "raw sound")
			{
				ASSERT_EQ(handler.Sounds.size(), 1u);
				EXPECT_EQ(handler.Sounds[0].data, "abcde");
				EXPECT_NE(m->get_sound_sample(1), nullptr);
			}
			else
			{
				EXPECT_EQ(m->get_sound_sample(1), nullptr);
			}
			if (c.message)
			{
				EXPECT_EQ(log.countContaining(c.message), 1);
			}
			EXPECT_EQ(handler.Appended, c.appended);
			m = nullptr;
			files.Player = nullptr;
			set_sound_handler(nullptr);
		}
}
