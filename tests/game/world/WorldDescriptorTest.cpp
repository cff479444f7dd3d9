// The level descriptor read from written records: field order, lists, names, and damaged
// records whose counts do not fit.
#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/world/WorldDescriptor.h"
#include "tools/writers/LevelDataWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using kvtest::LevelDescriptorWriter;

struct Read
{
	explicit Read(const std::string& bytes) : Bytes(bytes)
	{
		BufferStream stream(BufferStream::MODE_READ, (int)Bytes.size(), &Bytes[0]);
		DataStream in(stream, DataStream::ENDIAN_BIG);
		Ok = D.Read(in);
	}
	~Read() { D.FreeLists(); }
	std::string Bytes;
	Structs::WorldDescriptor D;
	bool Ok;
};

TEST(WorldDescriptor, ReadsEveryFieldInRecordOrder)
{
	LevelDescriptorWriter w;
	w.ambientA = 1;
	w.ambientB = 2;
	w.ambientG = 3;
	w.ambientR = 4;
	w.failTexts = {7, 8};
	w.fogA = 11;
	w.fogR = 12;
	w.fogG = 15;
	w.fogB = 17;
	w.fogDensity = 10000;
	w.briefingSound = 19;
	w.ambientMusic = 25;
	w.polygonOffsetUnits = 27;
	w.skyBoxModel = 28;
	w.sunZ = 33;
	w.flags = 4;
	w.objects = {40, 41, 42};
	w.objectPool = {2, 66};
	w.models = {50};
	w.lodModel = 51;
	w.lodDistance = 52;
	w.graphicalPool = {3, 60, 0, 61};
	w.multiplayer = 1;
	w.objectives = 70;
	w.collisionModels = {80, 81};
	w.checkpointNames = {"start", "", "bridge"};
	Read r(w.build());
	ASSERT_TRUE(r.Ok);
	const Structs::WorldDescriptor& d = r.D;
	EXPECT_EQ((std::vector<int>{d.ambientA, d.ambientB, d.ambientG, d.ambientR}), (std::vector<int>{1, 2, 3, 4}));
	ASSERT_EQ(d.failTextCount, 2);
	EXPECT_EQ(d.failTexts[1], 8);
	EXPECT_EQ((std::vector<int>{d.fogA, d.fogR, d.fogG, d.fogB}), (std::vector<int>{11, 12, 15, 17}));
	EXPECT_EQ(d.fogDensity, 10000);
	EXPECT_EQ(d.briefingSound, 19);
	EXPECT_EQ(d.ambientMusic, 25);
	EXPECT_EQ(d.polygonOffsetUnits, 27);
	EXPECT_EQ(d.skyBoxModel, 28);
	EXPECT_EQ(d.sunZ, 33);
	EXPECT_EQ(d.flags, 4);
	ASSERT_EQ(d.objectCount, 3);
	EXPECT_EQ(d.objects[2], 42);
	ASSERT_EQ(d.objectPoolCount, 2);
	EXPECT_EQ(d.objectPool[1], 66);
	ASSERT_EQ(d.modelCount, 1);
	EXPECT_EQ(d.models[0], 50);
	EXPECT_EQ(d.lodModel, 51);
	EXPECT_EQ(d.lodDistance, 52);
	ASSERT_EQ(d.graphicalPoolCount, 4);
	EXPECT_EQ(d.graphicalPool[3], 61);
	EXPECT_EQ(d.multiplayer, 1);
	EXPECT_EQ(d.objectives, 70);
	ASSERT_EQ(d.collisionModelCount, 2);
	EXPECT_EQ(d.collisionModels[1], 81);
	ASSERT_EQ(d.checkpointCount, 3);
	EXPECT_STREQ(d.checkpointNames[0], "start");
	EXPECT_EQ(d.checkpointNames[1], nullptr) << "a name of length 0 is null";
	EXPECT_STREQ(d.checkpointNames[2], "bridge");
}

TEST(WorldDescriptor, EmptyListsReadAsNull)
{
	Read r(LevelDescriptorWriter().build());
	ASSERT_TRUE(r.Ok);
	EXPECT_EQ(r.D.failTexts, nullptr);
	EXPECT_EQ(r.D.objects, nullptr);
	EXPECT_EQ(r.D.models, nullptr);
	EXPECT_EQ(r.D.checkpointNames, nullptr);
	EXPECT_EQ(r.D.lodModel, -1) << "the integers between the lists are read in place";
	EXPECT_EQ(r.D.fogEnd, 3000);
}

TEST(WorldDescriptor, CountsThatDoNotFitTheRecordFailTheRead)
{
	struct Case
	{
		LevelDescriptorWriter::List list;
		int32_t count;
	};
	for (const Case c : {Case{LevelDescriptorWriter::FAIL_TEXTS, -1}, Case{LevelDescriptorWriter::OBJECTS, 0x7FFFFFFF},
			 Case{LevelDescriptorWriter::OBJECT_POOL, 1 << 28}, Case{LevelDescriptorWriter::MODELS, -5},
			 Case{LevelDescriptorWriter::GRAPHICAL_POOL, 1000}, Case{LevelDescriptorWriter::COLLISION_MODELS, 400000},
			 Case{LevelDescriptorWriter::CHECKPOINTS, 0x40000000}, Case{LevelDescriptorWriter::CHECKPOINTS, -2}})
	{
		LevelDescriptorWriter w;
		w.models = {5};
		w.objects = {1, 2};
		w.checkpointNames = {"a"};
		w.overrideList = c.list;
		w.countOverride = c.count;
		Read r(w.build());
		EXPECT_FALSE(r.Ok) << c.list << " " << c.count;
		EXPECT_EQ(r.D.models, nullptr) << "nothing read is kept";
		EXPECT_EQ(r.D.objects, nullptr);
	}
}

TEST(WorldDescriptor, CutRecordKeepsWhatFits)
{
	LevelDescriptorWriter w;
	w.models = {5};
	w.checkpointNames = {"first", "second"};
	const std::string whole = w.build();
	// every cut either fails (a count past the end) or reads zeros for what is missing
	for (size_t n = 0; n < whole.size(); n += 3)
	{
		Read r(whole.substr(0, n));
		if (!r.Ok)
			continue;
		for (int i = 0; i < r.D.checkpointCount; ++i)
			EXPECT_TRUE(r.D.checkpointNames[i] == nullptr || std::string(r.D.checkpointNames[i]).size() <= 6);
	}
	Read whole_read(whole);
	EXPECT_TRUE(whole_read.Ok);
}

} // namespace
