#include "game/sound/AdpcmDecoder.h"
#include "game/sound/CSoundDecoderADPCM.h"
#include "game/sound/CSoundDecoderMSWAV.h"
#include "tools/writers/ArchiveWriter.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

class SoundDecoderTest : public ::testing::Test
{
protected:
	void SetUp() override { Dir = kvtest::makeTempDir(); }
	void TearDown() override { kvtest::removeTree(Dir); }

	// A WAV file that libsndfile writes from a test signal; returns its path.
	std::string writeWav(int format, int channels, int frames, const char* name)
	{
		const std::string path = Dir + "/" + name;
		SF_INFO info = {};
		info.samplerate = 22050;
		info.channels = channels;
		info.format = SF_FORMAT_WAV | format;
		SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
		EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
		std::vector<short> samples((size_t)frames * channels);
		for (size_t i = 0; i < samples.size(); ++i)
			samples[i] = (short)(12000 * std::sin(i * 0.031) + 9000 * std::sin(i * 0.17) + (int)(i % 13) * 200);
		sf_writef_short(f, samples.data(), frames);
		sf_close(f);
		return path;
	}

	// Every frame that libsndfile reads back from a file.
	static std::vector<short> sndfileFrames(const std::string& path, int* channels = nullptr)
	{
		SF_INFO info = {};
		SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
		EXPECT_NE(f, nullptr);
		std::vector<short> out((size_t)info.frames * info.channels);
		EXPECT_EQ(sf_readf_short(f, out.data(), info.frames), info.frames);
		sf_close(f);
		if (channels)
			*channels = info.channels;
		return out;
	}

	// Decodes to the end in calls of the decoder's own size.
	static std::vector<short> decodeAll(ISoundDecoder& d, int channels, int perCall)
	{
		std::vector<short> out;
		const int count = d.GetNumSamplesPerDecode(perCall);
		std::vector<short> buffer((size_t)count * channels);
		for (int n; (n = d.Decode(buffer.data(), count, false)) > 0;)
			out.insert(out.end(), buffer.begin(), buffer.begin() + (size_t)n * channels);
		return out;
	}

	static std::string readFile(const std::string& path) { return kvtest::readFileBytes(path); }

	std::string Dir;
};

TEST(AdpcmDecoder, OneNibbleStepsAndClampsTheIndex)
{
	AdpcmState s;
	s.predicted = 0;
	s.index = 0;
	EXPECT_EQ(AdpcmDecoder::DecodeNibble(s, 7), 11);
	EXPECT_EQ(s.index, 8);
	AdpcmState n;
	n.predicted = 0;
	n.index = 0;
	EXPECT_EQ(AdpcmDecoder::DecodeNibble(n, 15), -11);

	// an index from a file outside the table is clamped, so is the sample
	AdpcmState high;
	high.predicted = 32000;
	high.index = 120;
	EXPECT_EQ(AdpcmDecoder::DecodeNibble(high, 7), 32767);
	EXPECT_EQ(high.index, 88);
	AdpcmState low;
	EXPECT_EQ(low.predicted, -1);
	EXPECT_EQ(low.index, -1);
	EXPECT_EQ(AdpcmDecoder::DecodeNibble(low, 8), -1);
	EXPECT_EQ(low.index, 0);
}

TEST_F(SoundDecoderTest, WavFilesDecodeSampleForSampleAsLibsndfileReadsThem)
{
	struct Case
	{
		int format;
		int channels;
		int samplesPerBlock;
	};
	const Case cases[] = {
		{SF_FORMAT_PCM_16, 1, 0},
		{SF_FORMAT_PCM_16, 2, 0},
		{SF_FORMAT_IMA_ADPCM, 1, 1017},
		{SF_FORMAT_IMA_ADPCM, 2, 2041},
	};
	for (const Case& c : cases)
	{
		const std::string path = writeWav(c.format, c.channels, 7000, "in.wav");
		const std::vector<short> expected = sndfileFrames(path);
		CSoundDecoderMSWAV d(path.c_str());
		ASSERT_TRUE(d.HasDecoder());
		EXPECT_EQ(d.GetChannel(), c.channels);
		EXPECT_EQ(d.GetSamplingRate(), 22050);
		if (!c.samplesPerBlock)
			EXPECT_EQ(d.GetNbEffectiveSamples(), 7000);
		else
		{
			// the "fact" chunk's count, as the writer put it
			EXPECT_GT(d.GetNbEffectiveSamples(), 0);
			EXPECT_EQ(d.GetNumSamplesPerDecode(1), c.samplesPerBlock);
			EXPECT_EQ(d.GetTotalSamples() % c.samplesPerBlock, 0);
		}
		std::vector<short> got = decodeAll(d, c.channels, 1000);
		EXPECT_TRUE(d.IsAtEnd());
		ASSERT_GE(got.size(), expected.size()) << c.format << " " << c.channels;
		got.resize(expected.size());
		EXPECT_TRUE(got == expected) << c.format << " " << c.channels;

		// going back starts over; with the loop flag the end goes round
		d.GoTo(0);
		std::vector<short> again = decodeAll(d, c.channels, 1000);
		again.resize(expected.size());
		EXPECT_TRUE(again == expected);
		std::vector<short> buffer((size_t)d.GetNumSamplesPerDecode(5000) * c.channels);
		int total = 0;
		for (int i = 0; i < 4; ++i)
			total += d.Decode(buffer.data(), d.GetNumSamplesPerDecode(5000), true);
		EXPECT_GT(total, 7000);
	}
}

TEST_F(SoundDecoderTest, FilesItCannotReadLeaveNoDecoder)
{
	const std::string pcm = readFile(writeWav(SF_FORMAT_PCM_16, 2, 100, "pcm.wav"));
	const std::string ima = readFile(writeWav(SF_FORMAT_IMA_ADPCM, 1, 2000, "ima.wav"));
	auto patched = [](std::string bytes, size_t at, const std::string& with) { return bytes.replace(at, with.size(), with); };
	struct Case
	{
		std::string bytes;
		const char* what;
	};
	const Case cases[] = {
		{readFile(writeWav(SF_FORMAT_MS_ADPCM, 1, 100, "ms.wav")), "format 2"},
		{std::string(), "empty"},
		{pcm.substr(0, 30), "cut format"},
		{pcm.substr(0, 40), "cut data header"},
		{ima.substr(0, 50), "cut fact chunk"},
		{patched(pcm, 22, std::string("\x03\x00", 2)), "three channels"},
		{patched(pcm, 34, std::string("\x08\x00", 2)), "8-bit"},
		{patched(pcm, 32, std::string("\x08\x00", 2)), "frame wider than its samples"},
		{patched(pcm, 32, std::string("\x00\x00", 2)), "block align 0"},
		{patched(ima, 32, std::string("\x00\x00", 2)), "IMA block align 0"},
		{patched(ima, 32, std::string("\x01\x10", 2)), "block over the buffer"},
		{patched(ima, 16, std::string("\x04\x00\x00\x00", 4)), "format chunk under 16 bytes"},
	};
	for (const Case& c : cases)
	{
		FILE* f = fmemopen(const_cast<char*>(c.bytes.data()), c.bytes.size(), "rb");
		if (c.bytes.empty())
			f = fmemopen(nullptr, 1, "w+b");
		CSoundDecoderMSWAV d(f);
		EXPECT_FALSE(d.HasDecoder()) << c.what;
		short out[64];
		EXPECT_EQ(d.Decode(out, 8, true), 0) << c.what;
		EXPECT_EQ(d.GetChannel(), -1) << c.what;
		EXPECT_FALSE(d.IsAtEnd());
	}
	CSoundDecoderMSWAV none((Dir + "/absent.wav").c_str());
	EXPECT_FALSE(none.HasDecoder());
}

TEST_F(SoundDecoderTest, DataShorterThanItsHeaderSaysEndsTheDecoding)
{
	const std::string ima = readFile(writeWav(SF_FORMAT_IMA_ADPCM, 1, 5000, "ima.wav"));
	const std::string pcm = readFile(writeWav(SF_FORMAT_PCM_16, 1, 5000, "pcm.wav"));
	for (const std::string& bytes : {ima.substr(0, 1500), pcm.substr(0, 1500)})
	{
		FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
		CSoundDecoderMSWAV d(f);
		ASSERT_TRUE(d.HasDecoder());
		std::vector<short> got = decodeAll(d, 1, 2000);
		EXPECT_LE(got.size(), 3 * 1017u);
		// looping over data that is cut goes round without hanging
		std::vector<short> buffer(4096);
		EXPECT_GE(d.Decode(buffer.data(), d.GetNumSamplesPerDecode(2000), true), 0);
	}
}

TEST_F(SoundDecoderTest, RawAdpcmDecodesEachCodeToBothChannels)
{
	// the codes of the first block of an IMA file, behind the raw header and that block's state
	const std::string wavPath = writeWav(SF_FORMAT_IMA_ADPCM, 1, 3000, "ima.wav");
	const std::string wav = readFile(wavPath);
	const std::vector<short> expected = sndfileFrames(wavPath);
	const size_t block = 60; // the first data byte: 12 + 28 + 12 + 8
	std::string raw(40, 'h');
	raw += wav.substr(block, 4) + wav.substr(block + 4, 508);

	FILE* f = fmemopen(const_cast<char*>(raw.data()), raw.size(), "rb");
	CSoundDecoderADPCM d(f);
	ASSERT_TRUE(d.IsValid());
	std::vector<short> out(2 * 20000);
	// one call asking for more frames than the buffer holds codes for
	const int frames = d.Decode(out.data(), 20000, false);
	ASSERT_EQ(frames, 1016);
	for (int i = 0; i < frames; ++i)
	{
		ASSERT_EQ(out[2 * i], expected[i + 1]) << i;
		ASSERT_EQ(out[2 * i + 1], expected[i + 1]) << i;
	}
	EXPECT_EQ(d.Decode(out.data(), 100, false), 0);

	// in small calls, and again after going back, the same samples
	d.GoTo(0);
	std::vector<short> pieces;
	for (int n; (n = d.Decode(out.data(), 10, false)) > 0;)
		pieces.insert(pieces.end(), out.begin(), out.begin() + 2 * n);
	ASSERT_EQ(pieces.size(), 2u * 1016);
	EXPECT_EQ(pieces[2 * 1015], expected[1016]);
	EXPECT_EQ(d.GetSamplingRate(), -1);

	// the loop flag goes back to the start after a short read
	d.GoTo(0);
	EXPECT_EQ(d.Decode(out.data(), 3000, true), 1016);
	EXPECT_EQ(d.Decode(out.data(), 2, false), 2);
	EXPECT_EQ(out[0], expected[1]);

	// a header cut short, or no file, leaves nothing to decode
	std::string cut = raw.substr(0, 30);
	CSoundDecoderADPCM shortFile(fmemopen(const_cast<char*>(cut.data()), cut.size(), "rb"));
	EXPECT_FALSE(shortFile.IsValid());
	EXPECT_EQ(shortFile.Decode(out.data(), 10, true), 0);
	CSoundDecoderADPCM absent((Dir + "/absent.raw").c_str());
	EXPECT_FALSE(absent.IsValid());
}

} // namespace
