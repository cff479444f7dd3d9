#include "game/io/Stream.h"

Stream::Stream() : Opened(false) {}

Stream::~Stream() {}

void Stream::Close()
{
	Opened = false;
}

int Stream::Write(Stream& source, int count)
{
	char chunk[1024];
	int written = 0;
	while (count > 0)
	{
		const int want = count < (int)sizeof(chunk) ? count : (int)sizeof(chunk);
		const int got = source.Read(chunk, want);
		const int put = got > 0 ? Write(chunk, got) : 0;
		written += put;
		// bytes the source did not deliver are never written
		if (got < want || put < got)
			break;
		count -= want;
	}
	return written;
}

int Stream::Peek(void* buffer, int count)
{
	const int pos = Tell();
	const int got = Read(buffer, count);
	Seek(pos, 0);
	return got;
}

int Stream::Size()
{
	return 0;
}

bool Stream::IsAtEnd()
{
	return Tell() == Size();
}

signed char Stream::Read()
{
	signed char c = 0;
	if (Read(&c, 1) != 1)
		return 0;
	return c;
}

int Stream::Write(char c)
{
	return Write(&c, 1);
}

int Stream::Remaining()
{
	const long long left = (long long)Size() - Tell();
	return left > 0 ? (int)left : 0;
}
