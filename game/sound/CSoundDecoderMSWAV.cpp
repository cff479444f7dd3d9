#include "game/sound/CSoundDecoderMSWAV.h"

#include "game/sound/CSoundDecoderMSADPCM.h"
#include "game/sound/CSoundDecoderPCM.h"
#include "game/sound/WavHeaders.h"
#include "platform/fs/PlatformFile.h"

CSoundDecoderMSWAV::CSoundDecoderMSWAV(const char* path) : File(nullptr), Decoder(nullptr)
{
	open(platform::openFile(path, "rb"));
}

CSoundDecoderMSWAV::CSoundDecoderMSWAV(FILE* file) : File(nullptr), Decoder(nullptr)
{
	open(file);
}

CSoundDecoderMSWAV::~CSoundDecoderMSWAV()
{
	delete Decoder;
	if (File)
		std::fclose(File);
}

void CSoundDecoderMSWAV::open(FILE* file)
{
	File = file;
	RiffHeader riff;
	FormatHeader format;
	if (!File || !ReadRiffHeader(File, riff) || !ReadFormatHeader(File, format))
	{
		std::printf("CSoundDecoderMSWAV::CSoundDecoderMSWAV: no WAV header\n");
		return;
	}
	if (format.formatTag == 1)
	{
		if (!CSoundDecoderPCM::Accepts(format))
		{
			std::printf("CSoundDecoderMSWAV::CSoundDecoderMSWAV: unsupported PCM layout\n");
			return;
		}
		CSoundDecoderPCM* pcm = new CSoundDecoderPCM(File, riff, format);
		if (pcm->IsValid())
			Decoder = pcm;
		else
			delete pcm;
	}
	else if (format.formatTag == 17)
	{
		if (!CSoundDecoderMSADPCM::Accepts(format))
		{
			std::printf("CSoundDecoderMSWAV::CSoundDecoderMSWAV: unsupported IMA ADPCM layout\n");
			return;
		}
		CSoundDecoderMSADPCM* adpcm = new CSoundDecoderMSADPCM(File, riff, format);
		if (adpcm->IsValid())
			Decoder = adpcm;
		else
			delete adpcm;
	}
	else
		std::printf("CSoundDecoderMSWAV::CSoundDecoderMSWAV: asked to decompess unknown format: %i\n",
			(int)format.formatTag);
}

int CSoundDecoderMSWAV::Decode(short* output, int count, bool loop)
{
	return Decoder ? Decoder->Decode(output, count, loop) : 0;
}

void CSoundDecoderMSWAV::GoTo(int sample)
{
	if (Decoder)
		Decoder->GoTo(sample);
}

int CSoundDecoderMSWAV::GetNumSamplesPerDecode(int count)
{
	return Decoder ? Decoder->GetNumSamplesPerDecode(count) : ISoundDecoder::GetNumSamplesPerDecode(count);
}

int CSoundDecoderMSWAV::GetSamplingRate() const
{
	return Decoder ? Decoder->GetSamplingRate() : -1;
}

int CSoundDecoderMSWAV::GetChannel() const
{
	return Decoder ? Decoder->GetChannel() : -1;
}

int CSoundDecoderMSWAV::GetPCMSize() const
{
	return Decoder ? Decoder->GetPCMSize() : -1;
}

int CSoundDecoderMSWAV::GetNbEffectiveSamples() const
{
	return Decoder ? Decoder->GetNbEffectiveSamples() : -1;
}

int CSoundDecoderMSWAV::GetTotalSamples() const
{
	return Decoder ? Decoder->GetTotalSamples() : -1;
}

bool CSoundDecoderMSWAV::IsAtEnd() const
{
	return Decoder ? Decoder->IsAtEnd() : false;
}
