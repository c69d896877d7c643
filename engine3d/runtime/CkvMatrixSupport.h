// The context's shared identity matrix, made where the matrix class is complete.
#pragma once

struct CkvMatrix;

CkvMatrix* kvCreateIdentityMatrix();  // leaves with KV_ERR_NO_MEMORY
void kvDestroyIdentityMatrix(CkvMatrix* matrix);
