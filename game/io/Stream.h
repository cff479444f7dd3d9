#ifndef GAME_IO_STREAM_H_INCLUDED
#define GAME_IO_STREAM_H_INCLUDED

//! A byte stream: the base of every reader and writer of the game's data.
class Stream
{
public:
	Stream();
	virtual ~Stream();

	//! Clears the open flag.
	virtual void Close();
	//! The number of bytes read.
	virtual int Read(void* buffer, int count) = 0;
	//! The number of bytes written.
	virtual int Write(const void* buffer, int count) = 0;
	//! whence 0 from the start, 1 from the position, 2 from the end.
	virtual int Seek(int offset, int whence) = 0;
	virtual int Tell() const = 0;
	//! Copies count bytes from source in pieces of at most 1024; stops at a short
	//! read. The number of bytes written.
	virtual int Write(Stream& source, int count);
	//! Reads without moving.
	virtual int Peek(void* buffer, int count);
	virtual int Size();
	virtual bool IsAtEnd();

	//! One byte, signed; 0 when none is left.
	signed char Read();
	//! One byte.
	int Write(char c);

	bool IsOpen() const { return Opened; }

	//! The bytes between the position and the end, never negative: counts and
	//! lengths read from data are checked against it.
	int Remaining();

protected:
	bool Opened;
};

#endif
