#include "engine/ps/PSManager.h"

#include "engine/core/ruvMemory.h"
#include "engine/ps/IParticleSystem.h"
#include "engine/ps/PModels.h"
#include "engine/ps/PRenderDataBillboardModel.h"

namespace ruv
{
namespace ps
{

namespace
{

class Mixin : public IParticleSystem,
			  public PGenerationModel,
			  public PSizeModel,
			  public PColorModel,
			  public PEmitterModel,
			  public PMotionModel,
			  public PForcesModel,
			  public PSpinModel,
			  public PLifeModel,
			  public PRenderDataBillboardModel
{
};

} // namespace

PSManager& PSManager::getInstance()
{
	static PSManager instance;
	return instance;
}

IParticleSystem* PSManager::createParticleSystem() { return new (EMH_DEFAULT) Mixin(); }

} // namespace ps
} // namespace ruv
