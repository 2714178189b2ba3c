/* The program's identity strings, read from its own version resource. */
#ifndef VELMORA_IDENTITY_H
#define VELMORA_IDENTITY_H

struct ProgramIdentity {
    char productName[256];
    char fileVersion[256];
    char legalCopyright[256];
};

void ReadProgramIdentity(ProgramIdentity *identity);

#endif
