#ifndef RUV_PS_PSMANAGER_H_INCLUDED
#define RUV_PS_PSMANAGER_H_INCLUDED

namespace ruv
{
namespace ps
{

class IParticleSystem;

//! Builds particle systems of the asset format; it has no state.
class PSManager
{
public:
	static PSManager& getInstance();

	//! A system of the nine models (generation, size, colour, emitter, motion,
	//! forces, spin, life, billboard render data), owned by the caller; null
	//! when memory is short.
	IParticleSystem* createParticleSystem();
};

} // namespace ps
} // namespace ruv

#endif
