#include "game/sound/CSoundDecoderADPCM.h"

#include "engine/core/ruvByteReader.h"
#include "platform/fs/PlatformFile.h"

CSoundDecoderADPCM::CSoundDecoderADPCM(const char* path) : File(nullptr), NeedState(true)
{
	open(platform::openFile(path, "rb"));
}

CSoundDecoderADPCM::CSoundDecoderADPCM(FILE* file) : File(nullptr), NeedState(true)
{
	open(file);
}

CSoundDecoderADPCM::~CSoundDecoderADPCM()
{
	if (File)
		std::fclose(File);
}

void CSoundDecoderADPCM::open(FILE* file)
{
	if (!file)
		return;
	unsigned char header[HeaderSize];
	if (std::fread(header, 1, sizeof(header), file) != sizeof(header))
	{
		std::fclose(file);
		return;
	}
	File = file;
}

void CSoundDecoderADPCM::GoTo(int)
{
	if (!File)
		return;
	std::fseek(File, HeaderSize, SEEK_SET);
	State = AdpcmState();
	NeedState = true;
}

int CSoundDecoderADPCM::Decode(short* output, int frames, bool loop)
{
	if (!File || frames <= 0)
		return 0;
	if (NeedState)
	{
		unsigned char s[4];
		if (std::fread(s, 1, sizeof(s), File) != sizeof(s))
			return 0;
		ruv::core::ByteReader in(s, sizeof(s));
		State.predicted = (short)in.le16();
		State.index = (signed char)in.u8();
		NeedState = false;
	}
	// read in buffer-sized pieces, however many frames are asked for
	int wanted = frames / 2;
	int bytes = 0;
	while (wanted > 0)
	{
		const int n = wanted < BufferSize ? wanted : BufferSize;
		const int got = (int)std::fread(Buffer, 1, (size_t)n, File);
		for (int i = 0; i < got; ++i)
		{
			const short a = AdpcmDecoder::DecodeNibble(State, Buffer[i] & 15);
			*output++ = a;
			*output++ = a;
			const short b = AdpcmDecoder::DecodeNibble(State, Buffer[i] >> 4);
			*output++ = b;
			*output++ = b;
		}
		bytes += got;
		if (got < n)
			break;
		wanted -= n;
	}
	if (loop && bytes < frames / 2)
		GoTo(0);
	return 2 * bytes;
}
