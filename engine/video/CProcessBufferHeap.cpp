#include "engine/video/CProcessBufferHeap.h"

#include "engine/core/ruvMemory.h"
#include "engine/os/ILogger.h"
#include "engine/os/os.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace ruv
{

namespace
{
// Words a request of size bytes takes, header and footer included; 64-bit so that
// sizes near the 32-bit limit do not wrap.
inline s64 blockWords(s32 size)
{
	return ((s64)size + 3) / 4 + 2;
}

inline void markBlock(s32* header, s32 words, bool inUse)
{
	header[0] = inUse ? words : -words;
	header[words - 1] = header[0];
}

// The one heap of the process. Constant-initialised, so it exists before any other
// static code can ask it for memory.
CProcessBufferHeap ProcessBufferHeap(0);
} // namespace

CProcessBufferHeap::~CProcessBufferHeap()
{
	if (!Begin || End - Begin < 1)
		return;
	if (Top > Begin)
	{
		os::Printer::log("Destroying process buffer heap with allocated blocks:", ELL_ERROR);
		dump(os::Printer::Logger, ELL_ERROR);
	}
	delete[] (Begin - 1);
	Begin = End = Top = nullptr;
}

void* CProcessBufferHeap::alloc(s32 size)
{
	// a negative count would make a block too small for its own header and footer
	if (size < 0)
		return nullptr;

	if (!Begin)
		setSize(DefaultSize);

	const s64 words = blockWords(size);
	if (!Begin || words > End - Top)
		return new (EMH_DEFAULT) u8[(u32)size];

	const s32 w = (s32)words;
	markBlock(Top, w, true);
	s32* payload = Top + 1;
	Top += w;
	return payload;
}

void CProcessBufferHeap::release(void* buffer)
{
	if (!buffer)
		return;

	const uintptr_t addr = (uintptr_t)buffer;
	if (!Begin || addr < (uintptr_t)Begin || addr >= (uintptr_t)End)
	{
		delete[] static_cast<u8*>(buffer);
		return;
	}

	s32* header = static_cast<s32*>(buffer) - 1;
	const s32 w = header[0];
	markBlock(header, w, false);

	if (Top[-1] < 0)
	{
		// the topmost block: give it back to the top, with a free block just below it
		Top -= w;
		if (Top[-1] < 0)
			Top += Top[-1];
		return;
	}

	// a hole in the middle: merge with a free block below, then with one above
	s32* start = header;
	s32 size = w;
	if (start[-1] < 0)
	{
		const s32 below = -start[-1];
		start -= below;
		size += below;
		markBlock(start, size, false);
	}
	s32* above = start + size;
	if (above[0] < 0)
	{
		size += -above[0];
		markBlock(start, size, false);
	}
}

s32 CProcessBufferHeap::setSize(s32 size)
{
	// a negative size can never be had (see below); it must not round to 0 words
	const s64 words = size < 0 ? -1 : ((s64)size + 3) / 4;

	if (Begin)
	{
		if (words == End - Begin)
			return 0;
		if (Top > Begin)
			return 1;
		delete[] (Begin - 1);
		Begin = End = Top = nullptr;
	}

	if (words == 0)
		return 0;
	// a negative size cannot be had, like one the allocator refuses
	if (words < 0)
		return 2;

	s32* storage = new (EMH_DEFAULT) s32[(size_t)words + 1];
	if (!storage)
		return 2;

	// the zero word below the area never reads as the footer of a free block
	storage[0] = 0;
	Begin = storage + 1;
	End = Begin + words;
	Top = Begin;
	return 0;
}

s32 CProcessBufferHeap::getAvailableMemory() const
{
	return (s32)((End - Top) * 4 - 8);
}

s32 CProcessBufferHeap::dump(ILogger* logger, ELOG_LEVEL level) const
{
	s32 count = 0;
	for (const s32* block = Begin; block && block < Top;)
	{
		const s32 w = block[0];
		if (w < 0)
		{
			block -= w;
			continue;
		}
		if (logger)
		{
			// the whole address: pointers are wider than 32 bits here
			char line[1024];
			std::snprintf(line, sizeof(line), "0x%08" PRIxPTR ": %8d", (uintptr_t)(block + 1), (w - 2) * 4);
			logger->log(line, level);
		}
		++count;
		block += w;
	}
	return count;
}

void* allocProcessBuffer(s32 size) { return ProcessBufferHeap.alloc(size); }

void releaseProcessBuffer(void* buffer) { ProcessBufferHeap.release(buffer); }

s32 setProcessBufferHeapSize(s32 size) { return ProcessBufferHeap.setSize(size); }

s32 getProcessBufferHeapAvailableMemory() { return ProcessBufferHeap.getAvailableMemory(); }

s32 dumpProcessBufferAllocations(ILogger* logger, ELOG_LEVEL level) { return ProcessBufferHeap.dump(logger, level); }

} // namespace ruv
