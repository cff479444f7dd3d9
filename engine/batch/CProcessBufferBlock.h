#ifndef RUV_BATCH_CPROCESS_BUFFER_BLOCK_H_INCLUDED
#define RUV_BATCH_CPROCESS_BUFFER_BLOCK_H_INCLUDED

#include "engine/core/ruvProcessBuffer.h"

namespace ruv
{

//! Scratch memory from the process buffer heap for one scope; null when the size does
//! not fit the heap's signed sizes or the memory cannot be had.
class CProcessBufferBlock
{
public:
	explicit CProcessBufferBlock(u64 bytes)
		: Block(bytes && bytes <= 0x7FFFFFFF ? allocProcessBuffer((s32)bytes) : nullptr)
	{
	}
	~CProcessBufferBlock()
	{
		if (Block)
			releaseProcessBuffer(Block);
	}
	template <class T>
	T* get() const
	{
		return static_cast<T*>(Block);
	}

private:
	CProcessBufferBlock(const CProcessBufferBlock&) = delete;
	CProcessBufferBlock& operator=(const CProcessBufferBlock&) = delete;
	void* Block;
};

} // namespace ruv

#endif
