#ifndef HMI_MVP_MVPHEAP_HPP
#define HMI_MVP_MVPHEAP_HPP

namespace hmi
{
class AbstractPartition;
class MVPApplication;

/// The static storage of a model-view-presenter application: one partition each for the
/// presenters, the views and the transitions, and the application object. The derived heap
/// owns all of them; this base only names them, so the constructor may be handed references
/// to members that are not yet constructed.
class MVPHeap
{
public:
    MVPHeap(AbstractPartition& pres, AbstractPartition& scr, AbstractPartition& tra, MVPApplication& app)
        : presenterStorage(pres), screenStorage(scr), transitionStorage(tra), frontendApplication(app)
    {
    }

    virtual ~MVPHeap() {}

    AbstractPartition& presenterStorage;
    AbstractPartition& screenStorage;
    AbstractPartition& transitionStorage;
    MVPApplication& frontendApplication;
};

} // namespace hmi

#endif
