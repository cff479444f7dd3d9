#ifndef RUV_LOADERS_IANIMATED_MESH_MD2_H_INCLUDED
#define RUV_LOADERS_IANIMATED_MESH_MD2_H_INCLUDED

#include "engine/mesh/IAnimatedMesh.h"

namespace ruv
{
namespace scene
{

//! The standard animations of MD2 models, in the order of their frame table.
enum EMD2_ANIMATION_TYPE
{
	EMAT_STAND = 0,
	EMAT_RUN,
	EMAT_ATTACK,
	EMAT_PAIN_A,
	EMAT_PAIN_B,
	EMAT_PAIN_C,
	EMAT_JUMP,
	EMAT_FLIP,
	EMAT_SALUTE,
	EMAT_FALLBACK,
	EMAT_WAVE,
	EMAT_POINT,
	EMAT_CROUCH_STAND,
	EMAT_CROUCH_WALK,
	EMAT_CROUCH_ATTACK,
	EMAT_CROUCH_PAIN,
	EMAT_CROUCH_DEATH,
	EMAT_DEATH_FALLBACK,
	EMAT_DEATH_FALLFORWARD,
	EMAT_DEATH_FALLBACKSLOW,
	EMAT_BOOM,
	EMAT_COUNT
};

//! A key-frame model whose animations are picked by standard type or by name.
//! Frame loops come in model frames, four to a key frame.
class IAnimatedMeshMD2 : public IAnimatedMesh
{
public:
	virtual void getFrameLoop(EMD2_ANIMATION_TYPE type, s32& beginFrame, s32& endFrame, s32& fps) const = 0;
	virtual bool getFrameLoop(const c8* name, s32& beginFrame, s32& endFrame, s32& fps) const = 0;
	virtual s32 getAnimationCount() const = 0;
	virtual const c8* getAnimationName(s32 nr) const = 0;
};

} // namespace scene
} // namespace ruv

#endif
