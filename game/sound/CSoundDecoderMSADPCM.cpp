#include "game/sound/CSoundDecoderMSADPCM.h"

#include "engine/core/ruvByteReader.h"


bool CSoundDecoderMSADPCM::Accepts(const FormatHeader& format)
{
	if (format.channels < 1 || format.channels > 2 || format.blockAlign > BufferSize || format.size < 16)
		return false;
	if (format.channels == 1)
		return format.blockAlign >= 4;
	return format.blockAlign >= 8 && (format.blockAlign - 8) % 8 == 0;
}

CSoundDecoderMSADPCM::CSoundDecoderMSADPCM(FILE* file, const RiffHeader&, const FormatHeader& format)
	: File(file), Valid(false), SampleRate((int)format.sampleRate), Channels(format.channels),
	  BlockAlign(format.blockAlign), SamplesPerBlock(0), EffectiveSamples(0), DataSize(0), BytesRead(0),
	  DataStart(0)
{
	SamplesPerBlock = Channels == 1 ? ((int)BlockAlign - 4) * 2 + 1 : (int)BlockAlign - 8 + 1;
	ChunkHeader fact;
	ChunkHeader data;
	unsigned char count[4];
	if (std::fseek(File, (long)format.size - 16, SEEK_CUR) != 0 || !ReadChunkHeader(File, fact)
		|| std::fread(count, 1, 4, File) != 4 || !ReadChunkHeader(File, data))
		return;
	EffectiveSamples = ruv::core::ByteReader(count, sizeof(count)).le32();
	DataSize = data.size;
	DataStart = std::ftell(File);
	Valid = true;
}

int CSoundDecoderMSADPCM::GetNumSamplesPerDecode(int count)
{
	const long long blocks = ((long long)count + SamplesPerBlock - 1) / SamplesPerBlock;
	return (int)(blocks * SamplesPerBlock);
}

int CSoundDecoderMSADPCM::GetPCMSize() const
{
	return (int)((long long)SamplesPerBlock * (DataSize / BlockAlign) * 4);
}

int CSoundDecoderMSADPCM::GetTotalSamples() const
{
	return (int)((long long)(DataSize / BlockAlign) * SamplesPerBlock);
}

void CSoundDecoderMSADPCM::GoTo(int)
{
	std::fseek(File, DataStart, SEEK_SET);
	BytesRead = 0;
}

void CSoundDecoderMSADPCM::decodeBlock(short* output)
{
	AdpcmState state[2];
	ruv::core::ByteReader header(Buffer, 4 * (size_t)Channels);
	for (int c = 0; c < Channels; ++c)
	{
		state[c].predicted = (short)header.le16();
		state[c].index = (signed char)header.u8();
		header.skip(1);
		output[c] = state[c].predicted;
	}
	output += Channels;
	const unsigned char* data = Buffer + 4 * Channels;
	const unsigned char* end = Buffer + BlockAlign;
	if (Channels == 1)
	{
		for (; data < end; ++data)
		{
			*output++ = AdpcmDecoder::DecodeNibble(state[0], *data & 15);
			*output++ = AdpcmDecoder::DecodeNibble(state[0], *data >> 4);
		}
		return;
	}
	// stereo: 4 bytes (8 samples) of the left channel, then 4 of the right
	for (; data < end; data += 8, output += 16)
		for (int c = 0; c < 2; ++c)
			for (int i = 0; i < 4; ++i)
			{
				const unsigned char b = data[4 * c + i];
				output[2 * (2 * i) + c] = AdpcmDecoder::DecodeNibble(state[c], b & 15);
				output[2 * (2 * i + 1) + c] = AdpcmDecoder::DecodeNibble(state[c], b >> 4);
			}
}

int CSoundDecoderMSADPCM::Decode(short* output, int count, bool loop)
{
	int written = 0;
	bool wrapped = false;
	while (count - written >= SamplesPerBlock)
	{
		if (IsAtEnd())
		{
			// going round again only helps when something was decoded since
			if (!loop || wrapped || DataSize < BlockAlign)
				break;
			GoTo(0);
			wrapped = true;
		}
		if (std::fread(Buffer, 1, BlockAlign, File) != BlockAlign)
		{
			// the file ends before its data does
			DataSize = BytesRead;
			continue;
		}
		BytesRead += BlockAlign;
		decodeBlock(output + (long long)written * Channels);
		written += SamplesPerBlock;
		wrapped = false;
	}
	return written;
}
