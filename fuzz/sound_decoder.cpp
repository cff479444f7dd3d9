// Decodes the input to its end as a WAV file (first byte even) or as a raw IMA
// ADPCM stream (odd), in calls of varying size, and then round with the loop flag.
#include "game/sound/CSoundDecoderADPCM.h"
#include "game/sound/CSoundDecoderMSWAV.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 2)
		return 0;
	FILE* file = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "rb");
	if (!file)
		return 0;
	ISoundDecoder* decoder;
	int channels = 2;
	if (data[0] & 1)
		decoder = new CSoundDecoderADPCM(file);
	else
	{
		decoder = new CSoundDecoderMSWAV(file);
		channels = decoder->GetChannel() > 0 ? decoder->GetChannel() : 1;
	}
	const int counts[] = {1, 1000, 9000, 20000};
	std::vector<short> buffer;
	for (int round = 0; round < 64; ++round)
	{
		const int count = decoder->GetNumSamplesPerDecode(counts[round % 4]);
		buffer.resize((size_t)count * channels + 1);
		if (decoder->Decode(buffer.data(), count, false) <= 0)
			break;
	}
	decoder->IsAtEnd();
	const int loopCount = decoder->GetNumSamplesPerDecode(1000);
	buffer.resize((size_t)loopCount * channels + 1);
	for (int round = 0; round < 3; ++round)
		decoder->Decode(buffer.data(), loopCount, true);
	decoder->GoTo(0);
	delete decoder;
	return 0;
}
