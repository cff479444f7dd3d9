#include "game/world/WorldDescriptor.h"

#include "game/io/DataStream.h"
#include "game/io/ResStream.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"

#include <cstring>

namespace
{

//! Reads a count and that many integers; a count the bytes left cannot hold fails the read
//! (a hostile record would otherwise ask for gigabytes or read past its end).
bool readList(DataStream& in, int& count, int*& list, const char* what)
{
	if (in.ReadAndAllocateIntList(count, list))
		return true;
	logger::error("WorldDescriptor: the %s count does not fit the record\n", what);
	return false;
}

} // namespace

bool Structs::WorldDescriptor::Read(DataStream& in)
{
	std::memset(this, 0, sizeof(*this));
	ambientA = in.ReadInt();
	ambientB = in.ReadInt();
	ambientG = in.ReadInt();
	ambientR = in.ReadInt();
	bool ok = readList(in, failTextCount, failTexts, "fail text");
	if (ok)
	{
		int* const fields[] = {&fogA, &fogR, &fogDensity, &fogEnd, &fogG, &fogLinear, &fogB, &fogStart, &briefingSound,
			&briefingEngagement, &briefingTitle, &briefingObjectives, &briefingSituation, &altAmbientMusic,
			&ambientMusic, &polygonOffsetFactor, &polygonOffsetUnits, &skyBoxModel, &skyBoxAngle, &sunTexture, &sunX,
			&sunY, &sunZ, &flags};
		for (int* f : fields)
			*f = in.ReadInt();
		ok = readList(in, objectCount, objects, "object") && readList(in, objectPoolCount, objectPool, "object pool") &&
			readList(in, modelCount, models, "model");
	}
	if (ok)
	{
		lodModel = in.ReadInt();
		lodDistance = in.ReadInt();
		ok = readList(in, graphicalPoolCount, graphicalPool, "graphical pool");
	}
	if (ok)
	{
		multiplayer = in.ReadInt();
		objectives = in.ReadInt();
		ok = readList(in, collisionModelCount, collisionModels, "collision model");
	}
	if (ok)
	{
		reserved = in.ReadInt();
		const int count = in.ReadInt();
		// every name takes at least its 4-byte length
		if (count < 0 || (long long)count * 4 > in.Remaining())
		{
			logger::error("WorldDescriptor: checkpoint count %d does not fit the record\n", count);
			ok = false;
		}
		else if (count > 0)
		{
			checkpointNames = (char**)CustomAlloc((unsigned)count * sizeof(char*));
			if (checkpointNames)
			{
				checkpointCount = count;
				for (int i = 0; i < count; ++i)
					checkpointNames[i] = in.ReadAndAllocateString();
			}
			else
				ok = false;
		}
	}
	if (!ok)
		FreeLists();
	return ok;
}

void Structs::WorldDescriptor::FreeLists()
{
	CustomFree(failTexts);
	CustomFree(objects);
	CustomFree(objectPool);
	CustomFree(models);
	CustomFree(graphicalPool);
	CustomFree(collisionModels);
	for (int i = 0; checkpointNames && i < checkpointCount; ++i)
		CustomFree(checkpointNames[i]);
	CustomFree(checkpointNames);
	failTexts = objects = objectPool = models = graphicalPool = collisionModels = nullptr;
	checkpointNames = nullptr;
	failTextCount = objectCount = objectPoolCount = modelCount = graphicalPoolCount = collisionModelCount =
		checkpointCount = 0;
}

WorldDescriptor::WorldDescriptor() : Valid(false)
{
	std::memset(static_cast<Structs::WorldDescriptor*>(this), 0, sizeof(Structs::WorldDescriptor));
}

WorldDescriptor::WorldDescriptor(int resourceId) : WorldDescriptor()
{
	ResStream res(resourceId);
	DataStream in(res, DataStream::ENDIAN_BIG);
	Valid = Read(in);
	if (!Valid)
		logger::error("WorldDescriptor: resource %d is not a level descriptor\n", resourceId);
}

WorldDescriptor::~WorldDescriptor() { FreeLists(); }
