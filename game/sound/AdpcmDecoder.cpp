#include "game/sound/AdpcmDecoder.h"

const signed char AdpcmDecoder::cAdpcmIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

const short AdpcmDecoder::cAdpcmStepSizeTable[89] = {7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34,
	37, 41, 45, 50, 55, 60, 66, 73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371,
	408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499,
	2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899,
	15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

namespace
{
int clampIndex(int index)
{
	return index < 0 ? 0 : index > 88 ? 88 : index;
}
} // namespace

short AdpcmDecoder::DecodeNibble(AdpcmState& state, int nibble)
{
	nibble &= 15;
	// the index may come straight from a file
	int index = clampIndex(state.index);
	const int step = cAdpcmStepSizeTable[index];
	int difference = step >> 3;
	if (nibble & 4)
		difference += step;
	if (nibble & 2)
		difference += step >> 1;
	if (nibble & 1)
		difference += step >> 2;
	int sample = state.predicted + ((nibble & 8) ? -difference : difference);
	sample = sample < -32768 ? -32768 : sample > 32767 ? 32767 : sample;
	state.predicted = (short)sample;
	state.index = (signed char)clampIndex(index + cAdpcmIndexTable[nibble]);
	return state.predicted;
}
