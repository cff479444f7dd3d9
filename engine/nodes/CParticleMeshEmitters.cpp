#include "engine/nodes/CParticleMeshEmitters.h"

#include "engine/mesh/IAnimatedMesh.h"
#include "engine/mesh/IMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/os/os.h"
#include "engine/skinned/IAnimatedMeshSceneNode.h"

#include <cmath>

namespace ruv
{
namespace scene
{

void SParticleMeshEmission::emitFrom(const SParticleEmitterCore& core, IMeshBuffer* buffer, u32 vertex, u32 now)
{
	core::vector3df start = core.Direction;
	if (UseNormalDirection)
	{
		start = *buffer->getNormal(vertex);
		// a modifier of 0 would make the velocity infinite: the normal is used unscaled
		if (NormalDirectionModifier != 0.f)
			start *= 1.f / NormalDirectionModifier;
	}
	SParticle p;
	core.initParticle(p, *buffer->getPosition(vertex), start, now);
	Particles.push_back(p);
}

void SParticleMeshEmission::emit(const SParticleEmitterCore& core, IMesh* mesh, u32 count, u32 now)
{
	Particles.set_used(0);
	if (!mesh)
		return;
	// every-vertex mode makes count × vertices particles; the node keeps no more than
	// MAX_PARTICLES, so neither does one call
	for (u32 i = 0; i < count && Particles.size() < MAX_PARTICLES; ++i)
	{
		if (EveryMeshVertex)
		{
			const u32 buffers = mesh->getMeshBufferCount();
			for (u32 j = 0; j < buffers; ++j)
			{
				IMeshBuffer* mb = mesh->getMeshBuffer(j);
				if (!mb)
					continue;
				const u32 vertices = mb->getVertexCount();
				for (u32 k = 0; k < vertices && Particles.size() < MAX_PARTICLES; ++k)
					emitFrom(core, mb, k, now);
			}
			continue;
		}
		u32 b;
		if (MBNumber >= 0)
			b = (u32)MBNumber;
		else if (BufferCount == 0)
			continue;
		else
			b = (u32)os::Randomizer::rand() % BufferCount;
		// a buffer number past the mesh (or a frame with fewer buffers) emits nothing
		if (b >= mesh->getMeshBufferCount())
			continue;
		IMeshBuffer* mb = mesh->getMeshBuffer(b);
		if (!mb || mb->getVertexCount() == 0)
			continue;
		emitFrom(core, mb, (u32)os::Randomizer::rand() % mb->getVertexCount(), now);
	}
}

// --- static mesh

CParticleMeshEmitter::CParticleMeshEmitter(IMesh* mesh, bool useNormalDirection, const core::vector3df& direction,
	f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex, u32 minPPS, u32 maxPPS,
	const video::SColor& minColor, const video::SColor& maxColor, u32 minLife, u32 maxLife, s32 maxAngle)
	: CParticleEmitterBase(direction, minPPS, maxPPS, minColor, maxColor, minLife, maxLife, maxAngle),
	  Mesh(nullptr), E(useNormalDirection, normalDirectionModifier, mbNumber, everyMeshVertex)
{
	setMesh(mesh);
}

void CParticleMeshEmitter::setMesh(IMesh* mesh)
{
	Mesh = mesh;
	E.BufferCount = mesh ? mesh->getMeshBufferCount() : 0;
}

s32 CParticleMeshEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray)
{
	if (!Core.isDue(timeSinceLastCall))
		return 0;
	E.emit(Core, Mesh, Core.takeCount(), now);
	outArray = E.Particles.pointer();
	return (s32)E.Particles.size();
}

// --- animated mesh node

CParticleAnimatedMeshSceneNodeEmitter::CParticleAnimatedMeshSceneNodeEmitter(IAnimatedMeshSceneNode* node,
	bool useNormalDirection, const core::vector3df& direction, f32 normalDirectionModifier, s32 mbNumber,
	bool everyMeshVertex, u32 minPPS, u32 maxPPS, const video::SColor& minColor, const video::SColor& maxColor,
	u32 minLife, u32 maxLife, s32 maxAngle)
	: CParticleEmitterBase(direction, minPPS, maxPPS, minColor, maxColor, minLife, maxLife, maxAngle), Node(nullptr),
	  AnimatedMesh(nullptr), BaseMesh(nullptr), KeptNode(nullptr),
	  E(useNormalDirection, normalDirectionModifier, mbNumber, everyMeshVertex)
{
	setAnimatedMeshSceneNode(node);
}

CParticleAnimatedMeshSceneNodeEmitter::~CParticleAnimatedMeshSceneNodeEmitter()
{
	if (KeptNode)
		KeptNode->drop();
}

void CParticleAnimatedMeshSceneNodeEmitter::keepNode(IAnimatedMeshSceneNode* node)
{
	if (KeptNode)
		KeptNode->drop();
	KeptNode = node;
}

void CParticleAnimatedMeshSceneNodeEmitter::setAnimatedMeshSceneNode(IAnimatedMeshSceneNode* node)
{
	Node = node;
	AnimatedMesh = node ? node->getMesh() : nullptr;
	BaseMesh = AnimatedMesh ? AnimatedMesh->getMesh(0, 255, -1, -1) : nullptr;
	E.BufferCount = BaseMesh ? BaseMesh->getMeshBufferCount() : 0;
}

s32 CParticleAnimatedMeshSceneNodeEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray)
{
	if (!Core.isDue(timeSinceLastCall))
		return 0;
	const u32 count = Core.takeCount();
	IMesh* frameMesh = nullptr;
	if (Node && AnimatedMesh)
	{
		const f64 f = std::floor((f64)Node->getFrameNr());
		// a frame outside the integers (or NaN) is frame 0
		const s32 frame = (f >= -2147483648.0 && f <= 2147483647.0) ? (s32)f : 0;
		frameMesh = AnimatedMesh->getMesh(frame, 255, Node->getStartFrame(), Node->getEndFrame());
	}
	E.emit(Core, frameMesh, count, now);
	outArray = E.Particles.pointer();
	return (s32)E.Particles.size();
}

} // namespace scene
} // namespace ruv
