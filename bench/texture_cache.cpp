// Texture-cache hits: the texture manager's findTexture (lower-cased key,
// binary search over the sorted cache) beside a std::unordered_map keyed by
// std::string, looking up the same mixed-case names, at 10, 100 and 1,000
// entries. Jobs are "<job>/engine" and "<job>/std"; after the run the program
// prints engine/std time ratios.

#include "engine/video/CNullDriver.h"
#include "engine/video/CTextureManager.h"
#include "engine/video/ITexture.h"

#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

using namespace ruv;
using namespace ruv::video;

namespace
{
class BenchTexture : public ITexture
{
public:
	explicit BenchTexture(const char* name) : ITexture(name), Size(1, 1) {}
	void* lock(bool) override { return 0; }
	void unlock() override {}
	const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
	const core::dimension2d<s32>& getSize() const override { return Size; }
	E_DRIVER_TYPE getDriverType() const override { return EDT_NULL; }
	ECOLOR_FORMAT getColorFormat() const override { return ECF_A8R8G8B8; }
	u32 getPitch() const override { return 0; }
	void regenerateMipMapLevels() override {}
	core::dimension2d<s32> Size;
};

// Paths as a level asks for them: absolute, with capitals.
std::vector<std::string> names(int count)
{
	std::vector<std::string> out;
	for (int i = 0; i < count; ++i)
		out.push_back("/Data/Levels/Level" + std::to_string(i % 7) + "/Textures/Wall_" + std::to_string(i) + ".PNG");
	return out;
}

std::string lower(std::string s)
{
	for (char& c : s)
		if (c >= 'A' && c <= 'Z')
			c = (char)(c - 'A' + 'a');
	return s;
}

void BM_Hits_engine(benchmark::State& state)
{
	const int count = (int)state.range(0);
	const std::vector<std::string> keys = names(count);
	IVideoDriver* driver = createNullDriver(0, core::dimension2d<s32>(480, 320));
	CTextureManager* manager = static_cast<CNullDriver*>(driver)->getTextureManager();
	for (const std::string& k : keys)
	{
		ITexture* t = new BenchTexture(k.c_str());
		manager->addTexture(t);
		t->drop();
	}
	size_t i = 0;
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(manager->findTexture(keys[i].c_str()));
		if (++i == keys.size())
			i = 0;
	}
	state.SetItemsProcessed(state.iterations());
	driver->drop();
}

// The peer lower-cases its key as the cache does, so both answer the same question.
void BM_Hits_std(benchmark::State& state)
{
	const int count = (int)state.range(0);
	const std::vector<std::string> keys = names(count);
	std::vector<BenchTexture*> textures;
	std::unordered_map<std::string, ITexture*> map;
	for (const std::string& k : keys)
	{
		textures.push_back(new BenchTexture(k.c_str()));
		map[lower(k)] = textures.back();
	}
	size_t i = 0;
	for (auto _ : state)
	{
		auto it = map.find(lower(keys[i]));
		benchmark::DoNotOptimize(it->second);
		if (++i == keys.size())
			i = 0;
	}
	state.SetItemsProcessed(state.iterations());
	for (BenchTexture* t : textures)
		t->drop();
}

BENCHMARK(BM_Hits_engine)->Name("Hits10/engine")->Arg(10);
BENCHMARK(BM_Hits_std)->Name("Hits10/std")->Arg(10);
BENCHMARK(BM_Hits_engine)->Name("Hits100/engine")->Arg(100);
BENCHMARK(BM_Hits_std)->Name("Hits100/std")->Arg(100);
BENCHMARK(BM_Hits_engine)->Name("Hits1000/engine")->Arg(1000);
BENCHMARK(BM_Hits_std)->Name("Hits1000/std")->Arg(1000);

} // namespace

int main(int argc, char** argv)
{
	return kvbench::runWithRatios(argc, argv, "engine");
}
