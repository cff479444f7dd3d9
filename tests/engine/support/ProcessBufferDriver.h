#ifndef KV_TESTS_ENGINE_PROCESSBUFFERDRIVER_H_INCLUDED
#define KV_TESTS_ENGINE_PROCESSBUFFERDRIVER_H_INCLUDED

// Per-frame process buffers as the GL driver hands them out, for drivers
// without GL: positions (and normals) interleaved in one block of the process
// heap, element `start` first; kept requests find no kept memory.

#include "engine/core/ruvProcessBuffer.h"
#include "engine/video/CNullDriver.h"

#include <cstring>

namespace kvtest
{

inline ruv::u32 takeScratch(ruv::u32 start, ruv::u32 end, ruv::u32 mask, ruv::video::E_PROCESS_BUFFER_TYPE type,
	ruv::video::S3DVertexComponentArrays& a)
{
	if (type != ruv::video::EPBT_FRAME)
		return 16;
	if (start >= end || !(mask & ruv::video::EVA_POSITION))
		return 8;
	const ruv::u32 stride = (mask & ruv::video::EVA_NORMAL) ? 24 : 12;
	ruv::u8* block = static_cast<ruv::u8*>(ruv::allocProcessBuffer(static_cast<ruv::s32>((end - start) * stride)));
	if (!block)
		return 8;
	// stale memory, as a reused heap block holds: whatever is not written shows
	std::memset(block, 0x7F, static_cast<size_t>(end - start) * stride);
	ruv::u8* base = block - static_cast<size_t>(start) * stride;
	a.Position.Data = base;
	a.Position.Stride = stride;
	a.Position.Type = ruv::video::ECT_FLOAT;
	if (mask & ruv::video::EVA_NORMAL)
	{
		a.Normal.Data = base + 12;
		a.Normal.Stride = stride;
		a.Normal.Type = ruv::video::ECT_FLOAT;
	}
	return 4;
}

inline void giveScratch(ruv::video::E_PROCESS_BUFFER_TYPE type, void* p, ruv::u32 start, ruv::u32 stride)
{
	if (type == ruv::video::EPBT_FRAME && p)
		ruv::releaseProcessBuffer(static_cast<ruv::u8*>(p) + static_cast<size_t>(start) * stride);
}

//! A null driver handing out scratch process buffers and counting them.
class ProcessBufferDriver : public ruv::video::CNullDriver
{
public:
	explicit ProcessBufferDriver(ruv::io::IFileSystem* fs) : CNullDriver(fs, ruv::core::dimension2d<ruv::s32>(64, 64)) {}

	ruv::u32 getProcessBuffer(ruv::u32 start, ruv::u32 end, ruv::u32 mask, ruv::video::E_PROCESS_BUFFER_TYPE type,
		ruv::video::S3DVertexComponentArrays& a, ruv::video::IDriverBinding**, bool) override
	{
		++Requests;
		LastMask = mask;
		if (Requests == FailRequest)
			return 8;
		const ruv::u32 r = takeScratch(start, end, mask, type, a);
		Taken += r == 4;
		return r;
	}
	void releaseProcessBuffer(ruv::video::E_PROCESS_BUFFER_TYPE type, void* p, ruv::u32 start, ruv::u32 stride) override
	{
		++Released;
		giveScratch(type, p, start, stride);
	}

	ruv::u32 Requests = 0, Taken = 0, Released = 0, LastMask = 0;
	//! The request of this number (from 1) finds no memory.
	ruv::u32 FailRequest = 0;
};

} // namespace kvtest

#endif
