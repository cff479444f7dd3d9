#include "engine/nodes/CParticleSystemSceneNode.h"

#include "engine/mesh/CMeshBuffer.h"
#include "engine/nodes/CParticleAffectors.h"
#include "engine/nodes/CParticleEmitters.h"
#include "engine/nodes/CParticleMeshEmitters.h"
#include "engine/os/os.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/skinned/IAnimatedMeshSceneNode.h"
#include "engine/video/IVideoDriver.h"
#include "engine/xml/IAttributes.h"

#include <cmath>
#include <cstring>

namespace ruv
{
namespace scene
{

namespace
{

const u32 PARTICLE_GRANULARITY = 64;
const u32 BUFFER_GRANULARITY = 256;

u32 roundUp(u32 n, u32 step)
{
	return (n + step - 1) / step * step;
}

// Makes room for n elements, the capacity rounded up to the step; never shrinks.
template <class T>
void growTo(core::array<T>& a, u32 n, u32 step)
{
	if (a.allocated_size() < n)
		a.reallocate(roundUp(n, step));
	a.set_used(n);
}

u32 pullChannel(u32 c, u32 target, f32 t)
{
	const f32 v = (f32)c + t * ((f32)target - (f32)c);
	if (!(v > 0.f))
		return 0;
	if (v >= 255.f)
		return 255;
	return (u32)v;
}

// a turned by the rotation matrix R of the quaternion (x, y, z, w).
core::vector3df turnByQuaternion(const core::vector3df& a, f32 x, f32 y, f32 z, f32 w)
{
	const f32 r0 = 1.f - 2.f * (y * y + z * z), r1 = 2.f * (x * y + w * z), r2 = 2.f * (x * z - w * y);
	const f32 r4 = 2.f * (x * y - w * z), r5 = 1.f - 2.f * (x * x + z * z), r6 = 2.f * (y * z + w * x);
	const f32 r8 = 2.f * (x * z + w * y), r9 = 2.f * (y * z - w * x), r10 = 1.f - 2.f * (x * x + y * y);
	return core::vector3df(a.X * r0 + a.Y * r4 + a.Z * r8, a.X * r1 + a.Y * r5 + a.Z * r9,
		a.X * r2 + a.Y * r6 + a.Z * r10);
}

} // namespace

CParticleSystemSceneNode::CParticleSystemSceneNode(bool createDefaultEmitter, s32 id,
	const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale)
	: IParticleSystemSceneNode(id, position, core::quaternion(rotation), scale), Emitter(nullptr),
	  ParticleSize(5.f, 5.f), LastUpdateTime(0), Buffer(new (EMH_DEFAULT) CMeshBuffer<video::S3DVertex>()),
	  BillboardType(EPBT_CAMERA_FACING), ParticlesAreGlobal(true), Transparency(1.f)
{
	if (createDefaultEmitter)
	{
		// the maximum X of the default box is 5, as stored effect files expect
		Emitter = createBoxEmitter(core::aabbox3df(-10.f, 0.f, -10.f, 5.f, 30.f, 10.f),
			core::vector3df(0.f, 0.03f, 0.f), 5, 10, video::SColor(0xFF000000u), video::SColor(0xFFFFFFFFu), 2000,
			4000, 0);
	}
}

CParticleSystemSceneNode::~CParticleSystemSceneNode()
{
	if (Emitter)
		Emitter->drop();
	Buffer->drop();
	removeAllAffectors();
}

void CParticleSystemSceneNode::setEmitter(IParticleEmitter* emitter)
{
	if (emitter)
		emitter->grab();
	if (Emitter)
		Emitter->drop();
	Emitter = emitter;
}

void CParticleSystemSceneNode::addAffector(IParticleAffector* affector)
{
	if (!affector)
		return;
	affector->grab();
	Affectors.push_back(affector);
}

void CParticleSystemSceneNode::removeAllAffectors()
{
	for (auto it = Affectors.begin(); it != Affectors.end(); ++it)
		(*it)->drop();
	Affectors.clear();
}

// --- create operations

IParticleAnimatedMeshSceneNodeEmitter* CParticleSystemSceneNode::createAnimatedMeshSceneNodeEmitter(
	IAnimatedMeshSceneNode* node, bool useNormalDirection, const core::vector3df& direction,
	f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex, u32 minPPS, u32 maxPPS,
	const video::SColor& minColor, const video::SColor& maxColor, u32 minLife, u32 maxLife, s32 maxAngle)
{
	return new (EMH_DEFAULT) CParticleAnimatedMeshSceneNodeEmitter(node, useNormalDirection, direction,
		normalDirectionModifier, mbNumber, everyMeshVertex, minPPS, maxPPS, minColor, maxColor, minLife, maxLife,
		maxAngle);
}

IParticleBoxEmitter* CParticleSystemSceneNode::createBoxEmitter(const core::aabbox3df& box,
	const core::vector3df& direction, u32 minPPS, u32 maxPPS, const video::SColor& minColor,
	const video::SColor& maxColor, u32 minLife, u32 maxLife, s32 maxAngle)
{
	return new (EMH_DEFAULT)
		CParticleBoxEmitter(box, direction, minPPS, maxPPS, minColor, maxColor, minLife, maxLife, maxAngle);
}

IParticleCylinderEmitter* CParticleSystemSceneNode::createCylinderEmitter(const core::vector3df& center, f32 radius,
	const core::vector3df& normal, f32 length, bool outlineOnly, const core::vector3df& direction, u32 minPPS,
	u32 maxPPS, const video::SColor& minColor, const video::SColor& maxColor, u32 minLife, u32 maxLife,
	s32 maxAngle)
{
	return new (EMH_DEFAULT) CParticleCylinderEmitter(center, radius, normal, length, outlineOnly, direction, minPPS,
		maxPPS, minColor, maxColor, minLife, maxLife, maxAngle);
}

IParticleMeshEmitter* CParticleSystemSceneNode::createMeshEmitter(IMesh* mesh, bool useNormalDirection,
	const core::vector3df& direction, f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex, u32 minPPS,
	u32 maxPPS, const video::SColor& minColor, const video::SColor& maxColor, u32 minLife, u32 maxLife,
	s32 maxAngle)
{
	return new (EMH_DEFAULT) CParticleMeshEmitter(mesh, useNormalDirection, direction, normalDirectionModifier,
		mbNumber, everyMeshVertex, minPPS, maxPPS, minColor, maxColor, minLife, maxLife, maxAngle);
}

IParticleEmitter* CParticleSystemSceneNode::createPointEmitter(const core::vector3df& direction, u32 minPPS,
	u32 maxPPS, const video::SColor& minColor, const video::SColor& maxColor, u32 minLife, u32 maxLife,
	s32 maxAngle)
{
	return new (EMH_DEFAULT)
		CParticlePointEmitter(direction, minPPS, maxPPS, minColor, maxColor, minLife, maxLife, maxAngle);
}

IParticleRingEmitter* CParticleSystemSceneNode::createRingEmitter(const core::vector3df& center, f32 radius,
	f32 ringThickness, const core::vector3df& direction, u32 minPPS, u32 maxPPS, const video::SColor& minColor,
	const video::SColor& maxColor, u32 minLife, u32 maxLife, s32 maxAngle)
{
	return new (EMH_DEFAULT) CParticleRingEmitter(center, radius, ringThickness, direction, minPPS, maxPPS, minColor,
		maxColor, minLife, maxLife, maxAngle);
}

IParticleSphereEmitter* CParticleSystemSceneNode::createSphereEmitter(const core::vector3df& center, f32 radius,
	const core::vector3df& direction, u32 minPPS, u32 maxPPS, const video::SColor& minColor,
	const video::SColor& maxColor, u32 minLife, u32 maxLife, s32 maxAngle)
{
	return new (EMH_DEFAULT) CParticleSphereEmitter(center, radius, direction, minPPS, maxPPS, minColor, maxColor,
		minLife, maxLife, maxAngle);
}

IParticleAttractionAffector* CParticleSystemSceneNode::createAttractionAffector(const core::vector3df& point,
	f32 speed, bool attract, bool affectX, bool affectY, bool affectZ)
{
	return new (EMH_DEFAULT) CParticleAttractionAffector(point, speed, attract, affectX, affectY, affectZ);
}

IParticleFadeOutAffector* CParticleSystemSceneNode::createFadeOutParticleAffector(const video::SColor& targetColor,
	u32 timeNeededToFadeOut)
{
	return new (EMH_DEFAULT) CParticleFadeOutAffector(targetColor, timeNeededToFadeOut);
}

IParticleGravityAffector* CParticleSystemSceneNode::createGravityAffector(const core::vector3df& gravity,
	u32 timeForceLost)
{
	return new (EMH_DEFAULT) CParticleGravityAffector(gravity, timeForceLost);
}

IParticleRotationAffector* CParticleSystemSceneNode::createRotationAffector(const core::vector3df& speed,
	const core::vector3df& pivotPoint)
{
	return new (EMH_DEFAULT) CParticleRotationAffector(speed, pivotPoint);
}

IParticleSizeAffector* CParticleSystemSceneNode::createSizeAffector(f32 targetSize, f32 variation, u32 growForTime,
	u32 fadeForTime)
{
	return new (EMH_DEFAULT) CParticleSizeAffector(targetSize, variation, growForTime, fadeForTime);
}

IParticleSpinAffector* CParticleSystemSceneNode::createSpinAffector(u32 spinTime, f32 variation)
{
	return new (EMH_DEFAULT) CParticleSpinAffector(spinTime, variation);
}

// --- frame

void CParticleSystemSceneNode::OnAnimate(u32 timeMs)
{
	ISceneNode::OnAnimate(timeMs);
	if (!os::Timer::isStopped())
		doParticleSystem(os::Timer::getTime());
}

void CParticleSystemSceneNode::OnRegisterSceneNode()
{
	if (!Visible || Particles.empty() || !SceneManager)
		return;
	SceneManager->registerNodeForRendering(this, &Buffer->Material, (void*)1, ESNRP_AUTOMATIC);
	ISceneNode::OnRegisterSceneNode();
}

const core::aabbox3df& CParticleSystemSceneNode::getBoundingBox() const
{
	return Buffer->BoundingBox;
}

video::SMaterial* CParticleSystemSceneNode::getMaterial(u32)
{
	return &Buffer->Material;
}

void CParticleSystemSceneNode::doParticleSystem(u32 now)
{
	// a time of 0 cannot be told from a node that never ticked: it restarts the clock
	if (LastUpdateTime == 0)
	{
		LastUpdateTime = now;
		return;
	}
	const u32 elapsed = now - LastUpdateTime;
	LastUpdateTime = now;
	const f32* m = static_cast<const core::matrix4&>(AbsoluteTransformation).pointer();

	if (Emitter && Visible && Emitter->getMaxParticlesPerSecond() != 0)
	{
		SParticle* emitted = nullptr;
		const s32 count = Emitter->emitt(now, elapsed, emitted);
		if (count > 0 && emitted)
		{
			const u32 oldCount = Particles.size();
			const u32 room = MAX_PARTICLES - oldCount;
			const u32 take = (u32)count < room ? (u32)count : room;
			growTo(Particles, oldCount + take, PARTICLE_GRANULARITY);
			for (u32 j = 0; j < take; ++j)
			{
				SParticle& p = Particles[oldCount + j];
				p = emitted[j];
				const core::vector3df v = p.startVelocity;
				p.startVelocity.set(v.X * m[0] + v.Y * m[4] + v.Z * m[8], v.X * m[1] + v.Y * m[5] + v.Z * m[9],
					v.X * m[2] + v.Y * m[6] + v.Z * m[10]);
				if (ParticlesAreGlobal)
				{
					const core::vector3df q = p.position;
					p.position.set(q.X * m[0] + q.Y * m[4] + q.Z * m[8] + m[12],
						q.X * m[1] + q.Y * m[5] + q.Z * m[9] + m[13], q.X * m[2] + q.Y * m[6] + q.Z * m[10] + m[14]);
				}
			}
		}
	}

	if (Particles.empty())
		return;

	for (auto it = Affectors.begin(); it != Affectors.end(); ++it)
		(*it)->affect(now, Particles.pointer(), Particles.size());

	core::aabbox3df& box = Buffer->BoundingBox;
	box.reset(ParticlesAreGlobal ? AbsoluteTransformation.getTranslation() : core::vector3df(0.f, 0.f, 0.f));

	// expired particles leave, the survivors keep their order (oldest first)
	const f32 step = (f32)elapsed;
	SParticle* p = Particles.pointer();
	const u32 n = Particles.size();
	u32 kept = 0;
	for (u32 i = 0; i < n; ++i)
	{
		if (now > p[i].deathTime)
			continue;
		if (kept != i)
			p[kept] = p[i];
		SParticle& q = p[kept++];
		q.position += q.velocity * step;
		box.addInternalPoint(q.position);
	}
	Particles.set_used(kept);

	const f32 grow = (ParticleSize.width > ParticleSize.height ? ParticleSize.width : ParticleSize.height) * 0.5f;
	box.minCorner -= core::vector3df(grow, grow, grow);
	box.maxCorner += core::vector3df(grow, grow, grow);

	if (ParticlesAreGlobal)
	{
		core::matrix4 inverse;
		AbsoluteTransformation.getInverse(inverse);
		inverse.transformBoxEx(box);
	}
}

void CParticleSystemSceneNode::reallocateBuffers()
{
	const u32 n = Particles.size();
	if (Buffer->Vertices.size() >= n * 4 && Buffer->Indices.size() >= n * 6)
		return;

	const u32 v0 = Buffer->Vertices.size();
	if (v0 < n * 4)
	{
		growTo(Buffer->Vertices, n * 4, BUFFER_GRANULARITY);
		static const f32 tc[4][2] = {{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}};
		for (u32 i = v0; i < n * 4; ++i)
			Buffer->Vertices[i] = video::S3DVertex(core::vector3df(0.f, 0.f, 0.f), core::vector3df(0.f, 0.f, 0.f),
				video::SColor(0xFFFFFFFFu), core::vector2df(tc[(i - v0) % 4][0], tc[(i - v0) % 4][1]));
	}

	const u32 i0 = Buffer->Indices.size();
	if (i0 < n * 6)
	{
		growTo(Buffer->Indices, n * 6, BUFFER_GRANULARITY);
		u32 b = v0;
		for (u32 i = i0; i + 6 <= n * 6; i += 6, b += 4)
		{
			u16* idx = &Buffer->Indices[i];
			idx[0] = (u16)b;
			idx[1] = (u16)(b + 2);
			idx[2] = (u16)(b + 1);
			idx[3] = (u16)b;
			idx[4] = (u16)(b + 3);
			idx[5] = (u16)(b + 2);
		}
	}
}

void CParticleSystemSceneNode::render(void* renderData)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
	if (!driver || !camera)
		return;

	bool sized = false, spun = false;
	// without a fade-out affector, transparency pulls toward transparent black
	video::SColor fadeTarget(0u);
	for (auto it = Affectors.begin(); it != Affectors.end(); ++it)
	{
		const E_PARTICLE_AFFECTOR_TYPE type = (*it)->getType();
		if (type == EPAT_SIZE)
			sized = true;
		else if (type == EPAT_SPIN)
			spun = true;
		else if (type == EPAT_FADE_OUT)
		{
			if (const IParticleFadeOutAffector* f = dynamic_cast<const IParticleFadeOutAffector*>(*it))
				fadeTarget = f->getTargetColor();
		}
	}

	// unit directions across and along the quad; scaled per frame or per particle
	core::vector3df across, along, normal;
	if (BillboardType == EPBT_UP_FACING)
	{
		core::vector3df view = camera->getTarget() - camera->getAbsolutePosition();
		view.normalize();
		const core::vector3df& up = camera->getUpVector();
		across = view.crossProduct(up);
		across.normalize();
		normal = up;
	}
	else
	{
		const f32* v = camera->getViewMatrix().pointer();
		across.set(v[0], v[4], v[8]);
		along.set(-v[1], -v[5], -v[9]);
		normal.set(v[2], v[6], v[10]);
	}
	const bool upFacing = BillboardType == EPBT_UP_FACING;
	const core::vector3df& up = camera->getUpVector();
	auto halfVectors = [&](f32 w, f32 h, core::vector3df& hv, core::vector3df& vv) {
		hv = across * (w * 0.5f);
		if (upFacing)
		{
			vv = hv.crossProduct(up);
			vv.normalize();
			vv *= h * 0.5f;
		}
		else
			vv = along * (h * 0.5f);
	};

	core::vector3df h, v;
	halfVectors(ParticleSize.width, ParticleSize.height, h, v);

	reallocateBuffers();
	video::S3DVertex* vertices = Buffer->Vertices.pointer();
	const u32 count = Particles.size();
	for (u32 i = 0; i < count; ++i)
	{
		SParticle& p = Particles[i];
		if (Transparency < 1.f)
		{
			const f32 t = 1.f - (Transparency > 0.f ? Transparency : 0.f);
			p.color = video::SColor(pullChannel(p.color.getAlpha(), fadeTarget.getAlpha(), t),
				pullChannel(p.color.getRed(), fadeTarget.getRed(), t),
				pullChannel(p.color.getGreen(), fadeTarget.getGreen(), t),
				pullChannel(p.color.getBlue(), fadeTarget.getBlue(), t));
		}
		core::vector3df ph = h, pv = v;
		if (sized)
			halfVectors(p.size, p.size, ph, pv);
		if (spun)
		{
			const f32 s = std::sin(p.spinAngle * 0.5f);
			const f32 w = std::cos(p.spinAngle * 0.5f);
			ph = turnByQuaternion(ph, normal.X * s, normal.Y * s, normal.Z * s, w);
			pv = turnByQuaternion(pv, normal.X * s, normal.Y * s, normal.Z * s, w);
		}
		video::S3DVertex* q = vertices + i * 4;
		q[0].Pos = p.position - ph + pv;
		q[1].Pos = p.position - ph - pv;
		q[2].Pos = p.position + ph - pv;
		q[3].Pos = p.position + ph + pv;
		for (u32 k = 0; k < 4; ++k)
		{
			q[k].Color = p.color;
			q[k].Normal = normal;
		}
	}
	Buffer->setDirty(EBT_VERTEX);

	if (!renderData || count == 0)
		return;

	core::matrix4 world;
	if (!ParticlesAreGlobal)
		world.setTranslation(AbsoluteTransformation.getTranslation());
	driver->setTransform(video::ETS_WORLD, world);
	driver->setMaterial(Buffer->Material);
	driver->drawVertexPrimitiveList(Buffer->Vertices.const_pointer(), Buffer->Indices.const_pointer(), 0, count * 4,
		count * 2, video::EVT_STANDARD, Buffer->getPrimitiveType(), Buffer->getIndexType(), nullptr);
}

// --- attributes and copies

void CParticleSystemSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	ISceneNode::serializeAttributes(out, options);
	out->addBool("GlobalParticles", ParticlesAreGlobal);
	out->addFloat("ParticleWidth", ParticleSize.width);
	out->addFloat("ParticleHeight", ParticleSize.height);
	out->addEnum("Emitter", Emitter ? (s32)Emitter->getType() : (s32)EPET_COUNT, ParticleEmitterTypeNames);
	if (Emitter)
		Emitter->serializeAttributes(out, options);
	for (auto it = Affectors.begin(); it != Affectors.end(); ++it)
	{
		out->addEnum("Affector", (s32)(*it)->getType(), ParticleAffectorTypeNames);
		(*it)->serializeAttributes(out, nullptr);
	}
	// the editor's empty slot for one more affector
	if (options && (options->Flags & 2))
		out->addEnum("Affector", (s32)EPAT_NONE, ParticleAffectorTypeNames);
}

void CParticleSystemSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	ISceneNode::deserializeAttributes(in, options);
	ParticlesAreGlobal = in->getAttributeAsBool("GlobalParticles");
	ParticleSize.width = in->getAttributeAsFloat("ParticleWidth");
	ParticleSize.height = in->getAttributeAsFloat("ParticleHeight");

	if (in->findAttribute("Emitter") < 0)
		return;
	setEmitter(nullptr);
	const video::SColor black(0xFF000000u), white(0xFFFFFFFFu);
	const core::vector3df up(0.f, 0.03f, 0.f);
	switch (in->getAttributeAsEnumeration("Emitter", ParticleEmitterTypeNames))
	{
	case EPET_POINT:
		Emitter = createPointEmitter(up, 5, 10, black, white, 2000, 4000, 0);
		break;
	case EPET_BOX:
		Emitter = createBoxEmitter(core::aabbox3df(-10.f, 0.f, -10.f, 5.f, 30.f, 10.f), up, 5, 10, black, white, 2000,
			4000, 0);
		break;
	default:
		break;
	}

	s32 index = Emitter ? Emitter->deserializeAttributes(0, in, nullptr) + 1 : 1;
	removeAllAffectors();
	const s32 count = in->getAttributeCount();
	while (index >= 0 && index < count)
	{
		const c8* name = in->getAttributeName(index);
		if (!name || std::strcmp(name, "Affector") != 0)
			break;
		const s32 type = in->getAttributeAsEnumeration(index, ParticleAffectorTypeNames);
		++index;
		IParticleAffector* affector = nullptr;
		switch (type)
		{
		case EPAT_FADE_OUT:
			affector = createFadeOutParticleAffector(video::SColor(0u), 1000);
			break;
		case EPAT_GRAVITY:
			affector = createGravityAffector(core::vector3df(0.f, -0.03f, 0.f), 1000);
			break;
		case EPAT_SIZE:
			affector = createSizeAffector(1.f, 0.f, 1000, 0);
			break;
		case EPAT_SPIN:
			affector = createSpinAffector(1000, 0.f);
			break;
		default:
			break;
		}
		if (!affector)
			continue;
		const s32 next = affector->deserializeAttributes(index, in, options);
		// an affector never moves the reading backwards
		if (next > index)
			index = next;
		addAffector(affector);
		affector->drop();
	}
}

ISceneNode* CParticleSystemSceneNode::clone()
{
	CParticleSystemSceneNode* n = new (EMH_DEFAULT) CParticleSystemSceneNode(false, ID, Position,
		core::vector3df(0.f, 0.f, 0.f), Scale);
	n->Rotation = Rotation;
	n->cloneMembers(this);
	n->Buffer->Material = Buffer->Material;
	for (auto it = Affectors.begin(); it != Affectors.end(); ++it)
		n->addAffector(*it);
	n->ParticleSize = ParticleSize;
	n->LastUpdateTime = LastUpdateTime;
	n->ParticlesAreGlobal = ParticlesAreGlobal;

	IParticleEmitter* e = Emitter;
	if (!e)
		return n;
	const core::vector3df& d = e->getDirection();
	const u32 minR = e->getMinParticlesPerSecond(), maxR = e->getMaxParticlesPerSecond();
	const video::SColor& minC = e->getMinStartColor();
	const video::SColor& maxC = e->getMaxStartColor();
	const u32 minL = e->getMinLifeTime(), maxL = e->getMaxLifeTime();
	const s32 angle = e->getMaxAngleDegrees();
	IParticleEmitter* copy = nullptr;
	switch (e->getType())
	{
	case EPET_POINT:
		copy = n->createPointEmitter(d, minR, maxR, minC, maxC, minL, maxL, angle);
		break;
	case EPET_ANIMATED_MESH:
		if (const auto* a = dynamic_cast<const IParticleAnimatedMeshSceneNodeEmitter*>(e))
		{
			// the copy plays a copy of the source's node, which only the new emitter holds
			IAnimatedMeshSceneNode* source = a->getAnimatedMeshSceneNode();
			ISceneNode* cloned = source ? source->clone() : nullptr;
			IAnimatedMeshSceneNode* node = dynamic_cast<IAnimatedMeshSceneNode*>(cloned);
			if (cloned && !node)
				cloned->drop();
			CParticleAnimatedMeshSceneNodeEmitter* c = new (EMH_DEFAULT) CParticleAnimatedMeshSceneNodeEmitter(node,
				a->isUsingNormalDirection(), d, a->getNormalDirectionModifier(), a->getMBNumber(),
				a->getEveryMeshVertex(), minR, maxR, minC, maxC, minL, maxL, angle);
			c->keepNode(node);
			copy = c;
		}
		break;
	case EPET_BOX:
		if (const auto* b = dynamic_cast<const IParticleBoxEmitter*>(e))
			copy = n->createBoxEmitter(b->getBox(), d, minR, maxR, minC, maxC, minL, maxL, angle);
		break;
	case EPET_CYLINDER:
		if (const auto* c = dynamic_cast<const IParticleCylinderEmitter*>(e))
			copy = n->createCylinderEmitter(c->getCenter(), c->getRadius(), c->getNormal(), c->getLength(),
				c->getOutlineOnly(), d, minR, maxR, minC, maxC, minL, maxL, angle);
		break;
	case EPET_MESH:
		if (const auto* m = dynamic_cast<const IParticleMeshEmitter*>(e))
			copy = n->createMeshEmitter(m->getMesh(), m->isUsingNormalDirection(), d, m->getNormalDirectionModifier(),
				m->getMBNumber(), m->getEveryMeshVertex(), minR, maxR, minC, maxC, minL, maxL, angle);
		break;
	case EPET_RING:
		if (const auto* r = dynamic_cast<const IParticleRingEmitter*>(e))
			copy = n->createRingEmitter(r->getCenter(), r->getRadius(), r->getRingThickness(), d, minR, maxR, minC,
				maxC, minL, maxL, angle);
		break;
	case EPET_SPHERE:
		if (const auto* s = dynamic_cast<const IParticleSphereEmitter*>(e))
			copy = n->createSphereEmitter(s->getCenter(), s->getRadius(), d, minR, maxR, minC, maxC, minL, maxL, angle);
		break;
	default:
		break;
	}
	if (copy)
	{
		n->setEmitter(copy);
		copy->drop();
	}
	return n;
}

} // namespace scene
} // namespace ruv
