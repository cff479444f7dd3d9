// Loads arbitrary bytes as a particle effect's scene file, then ticks the scene 20
// times through the engine timer (steps from 1 ms to long pauses) and refreshes the
// particle quads with a camera on the null driver. Aborts when a particle node holds
// more than its cap of particles, or more storage than the cap needs.
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/nodes/CParticleSystemSceneNode.h"
#include "engine/os/os.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/CNullDriver.h"

#include <cstdint>
#include <cstdlib>

using namespace ruv;

namespace
{

// The particle array grows in steps of 64, the quads' arrays in steps of 256.
const u32 MAX_PARTICLE_STORAGE = (scene::MAX_PARTICLES + 63) / 64 * 64;
const u32 MAX_VERTEX_STORAGE = (MAX_PARTICLE_STORAGE * 4 + 255) / 256 * 256;
const u32 MAX_INDEX_STORAGE = (MAX_PARTICLE_STORAGE * 6 + 255) / 256 * 256;

void check(scene::CParticleSystemSceneNode* n)
{
	if (n->getNumberOfParticles() > scene::MAX_PARTICLES || n->getParticles().allocated_size() > MAX_PARTICLE_STORAGE)
		std::abort();
	const scene::CMeshBuffer<video::S3DVertex>* b = n->getBuffer();
	if (b->Vertices.allocated_size() > MAX_VERTEX_STORAGE || b->Indices.allocated_size() > MAX_INDEX_STORAGE)
		std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	io::CFileSystem* fs = new (EMH_DEFAULT) io::CFileSystem();
	video::IVideoDriver* driver = video::createNullDriver(fs, core::dimension2d<s32>(480, 320));
	scene::CSceneManager* smgr = new (EMH_DEFAULT) scene::CSceneManager(driver, fs, nullptr);
	io::IReadFile* file =
		new (EMH_DEFAULT) io::CMemoryReadFile(const_cast<uint8_t*>(data), static_cast<long>(size), "fx.scene", false);
	smgr->loadScene(file);
	file->drop();
	smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -50), core::vector3df(0, 0, 0));

	core::array<scene::ISceneNode*> nodes;
	smgr->getRootSceneNode()->getSceneNodesFromType(scene::ESNT_PARTICLE_SYSTEM, nodes);
	os::Randomizer::reset();
	static const u32 steps[20] = {1, 16, 16, 33, 250, 1000, 5000, 100000, 1, 0, 16, 3000000, 16, 16, 400, 2000, 7,
		60000, 16, 16};
	u32 now = 1000;
	os::Timer::setTime(now);
	for (u32 step : steps)
	{
		now += step;
		os::Timer::setTime(now);
		smgr->update((f32)step);
		for (u32 i = 0; i < nodes.size(); ++i)
		{
			scene::CParticleSystemSceneNode* n = static_cast<scene::CParticleSystemSceneNode*>(nodes[i]);
			n->render(nullptr);
			check(n);
		}
	}
	smgr->drawAll();
	smgr->drop();
	driver->drop();
	fs->drop();
	return 0;
}
