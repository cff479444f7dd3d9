#include "engine/core/rle.h"

#include <cstring>

namespace ruv
{
namespace core
{

namespace
{

unsigned char outbuf[128];
int outbuf_cnt = 0;
int nCodedBytes = 0;
unsigned char tmpbuf[4];
int tmpbuf_cnt = 0;
int nReadedBytes = 0;
int nDecodedBytes = 0;

const int EOD = 0x454F44;

//! The look-ahead's bytes go to the literal buffer.
void flushLookAhead(unsigned char* out, int outSize)
{
	for (int i = 1; i <= tmpbuf_cnt; ++i)
		process_uncomp(tmpbuf[i], out, outSize);
	tmpbuf_cnt = 0;
}

} // namespace

int rle_decode(unsigned char* in, int inSize, unsigned char* out, int outSize)
{
	nDecodedBytes = 0;
	nReadedBytes = 0;
	if (!in || inSize < 0)
		return 0;
	if (!out || outSize < 0)
		outSize = 0;
	long long d = 0;
	int r = 0;
	while (r < inSize)
	{
		// past outSize the result can no longer match it: stopping here keeps d inside int
		if (d > outSize)
			break;
		const unsigned char c = in[r];
		long long count;
		if (c >= 0x80)
		{
			if (r + 1 >= inSize)
			{
				r = r + 1;
				break;
			}
			count = c - 127;
			const long long room = d < outSize ? outSize - d : 0;
			if (room)
				std::memset(out + d, in[r + 1], (size_t)(count < room ? count : room));
			r += 2;
		}
		else
		{
			++r;
			// a literal cut short by the input copies what is there
			count = c + 1 < inSize - r ? c + 1 : inSize - r;
			const long long room = d < outSize ? outSize - d : 0;
			if (room)
				std::memcpy(out + d, in + r, (size_t)(count < room ? count : room));
			r += (int)count;
		}
		d += count;
	}
	nDecodedBytes = d > 0x7FFFFFFF ? 0x7FFFFFFF : (int)d;
	nReadedBytes = r;
	return nDecodedBytes;
}

void put_byte(unsigned char b, unsigned char* out, int outSize)
{
	if (nCodedBytes < outSize)
		out[nCodedBytes++] = b;
}

void flush_outbuf(unsigned char* out, int outSize)
{
	if (!outbuf_cnt)
		return;
	put_byte((unsigned char)(outbuf_cnt - 1), out, outSize);
	for (int i = 0; i < outbuf_cnt; ++i)
		put_byte(outbuf[i], out, outSize);
	outbuf_cnt = 0;
}

void process_uncomp(unsigned char b, unsigned char* out, int outSize)
{
	outbuf[outbuf_cnt++] = b;
	if (outbuf_cnt == 128)
		flush_outbuf(out, outSize);
}

int process_comp(unsigned char* in, int inSize, unsigned char* out, int outSize)
{
	const unsigned char b = tmpbuf[1];
	flush_outbuf(out, outSize);
	int run = 3;
	while (nReadedBytes < inSize)
	{
		const unsigned char x = in[nReadedBytes++];
		if (x != b)
		{
			put_byte((unsigned char)(0x80 + run - 1), out, outSize);
			put_byte(b, out, outSize);
			tmpbuf[1] = x;
			return 2;
		}
		if (++run == 128)
		{
			put_byte(0xFF, out, outSize);
			put_byte(b, out, outSize);
			return 1;
		}
	}
	put_byte((unsigned char)(0x80 + run - 1), out, outSize);
	put_byte(b, out, outSize);
	nReadedBytes = 0;
	return 3;
}

int get_byte(unsigned char* b, unsigned char* in, int inSize, unsigned char* out, int outSize)
{
	if (nReadedBytes < inSize)
	{
		*b = in[nReadedBytes++];
		return 0;
	}
	flushLookAhead(out, outSize);
	nReadedBytes = 0;
	return EOD;
}

int rle_encode(unsigned char* in, int inSize, unsigned char* out, int outSize)
{
	nCodedBytes = 0;
	nReadedBytes = 0;
	tmpbuf_cnt = 0;
	outbuf_cnt = 0;
	if (!out || outSize < 0)
		outSize = 0;
	if (!in || inSize < 0)
		inSize = 0;
	while (nReadedBytes < inSize)
	{
		tmpbuf[++tmpbuf_cnt] = in[nReadedBytes++];
		if (tmpbuf_cnt < 3)
			continue;
		if (tmpbuf[1] == tmpbuf[2] && tmpbuf[2] == tmpbuf[3])
		{
			const int result = process_comp(in, inSize, out, outSize);
			if (result == 3)
			{
				tmpbuf_cnt = 0;
				break;
			}
			tmpbuf_cnt = result == 2 ? 1 : 0;
		}
		else
		{
			process_uncomp(tmpbuf[1], out, outSize);
			if (tmpbuf[2] == tmpbuf[3])
			{
				tmpbuf[1] = tmpbuf[2];
				tmpbuf_cnt = 2;
			}
			else
			{
				process_uncomp(tmpbuf[2], out, outSize);
				tmpbuf[1] = tmpbuf[3];
				tmpbuf_cnt = 1;
			}
		}
	}
	flushLookAhead(out, outSize);
	flush_outbuf(out, outSize);
	nReadedBytes = 0;
	return nCodedBytes;
}

} // namespace core
} // namespace ruv
