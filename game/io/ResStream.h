#ifndef GAME_IO_RESSTREAM_H_INCLUDED
#define GAME_IO_RESSTREAM_H_INCLUDED

#include "game/io/FileStream.h"

//! The file of a resource id, opened for reading (its packed copy included);
//! closed when the id has no resource or no file.
class ResStream : public FileStream
{
public:
	explicit ResStream(int id);
	~ResStream() override;
};

#endif
