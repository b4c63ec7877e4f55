// Queues of the game's data structures.
#include "library/ds_functions.h"
#include "library/families.h"

namespace ludora {

using namespace library_detail;

namespace {

// Never writes the result, and when StructureArg yields null the second argument is not read
// either.
void Enqueue(BuiltinCall& c, RValue&) {
  if (DsQueue* q = StructureArg<DsQueue>(c)) q->Enqueue(Arg(c, 1));
}

// Assigns r only when StructureArg yields a queue; an empty one still assigns, because
// DsQueue::Dequeue then returns the real 0.
void Dequeue(BuiltinCall& c, RValue& r) {
  if (DsQueue* q = StructureArg<DsQueue>(c)) r = q->Dequeue();
}

void Head(BuiltinCall& c, RValue& r) {
  if (const DsQueue* q = StructureArg<DsQueue>(c)) r = q->Head();
}

void Tail(BuiltinCall& c, RValue& r) {
  if (const DsQueue* q = StructureArg<DsQueue>(c)) r = q->Tail();
}

// The number in a row is the argument count: Enqueue reads Arg(c, 1), the second argument, so its
// row says 2.
constexpr BuiltinFunction kFunctions[] = {
    {"ds_queue_create", 0, CreateStructure<DsQueue>},
    {"ds_queue_destroy", 1, DestroyStructure<DsQueue>},
    {"ds_queue_clear", 1, ClearStructure<DsQueue>},
    {"ds_queue_copy", 2, CopyStructure<DsQueue>},
    {"ds_queue_size", 1, StructureSize<DsQueue>},
    {"ds_queue_empty", 1, StructureEmpty<DsQueue>},
    {"ds_queue_enqueue", 2, Enqueue},
    {"ds_queue_dequeue", 1, Dequeue},
    {"ds_queue_head", 1, Head},
    {"ds_queue_tail", 1, Tail},
    {"ds_queue_write", 1, WriteStructure<DsQueue>},
    {"ds_queue_read", 2, ReadStructure<DsQueue>},
};

}  // namespace

BuiltinFamily DsQueueFunctions() { return kFunctions; }

}  // namespace ludora
