# uint32_t __cdecl host_catch_call(void (__cdecl* body)(void*), void* context, uint32_t* code)
#
# A host's `try ... except` around body(context), built as compilers build it for x86 Windows: a
# frame record in the thread's fs:[0] chain whose handler, in the first pass, takes every
# exception; it stores the exception's code, calls RtlUnwind up to its own frame (every frame
# record below it is unwound, its handler called with EXCEPTION_UNWINDING) and resumes here with
# the stack pointer and frame pointer saved when the record was linked. Returns 1 when an
# exception was caught, 0 when body returned.
#
# Record layout (from its address up): next record, handler, resume esp, resume ebp, code pointer.

        .text
        .globl  _host_catch_call
        .def    _host_catch_call; .scl 2; .type 32; .endef
        .p2align 4
_host_catch_call:
        pushl   %ebp
        movl    %esp, %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushl   16(%ebp)                # +16 code pointer
        pushl   %ebp                    # +12 resume ebp
        pushl   $0                      # +8  resume esp, set below
        pushl   $host_catch_handler     # +4  handler
        pushl   %fs:0                   # +0  next record
        movl    %esp, 8(%esp)           # resume with esp at the record
        movl    %esp, %fs:0
        pushl   12(%ebp)
        call    *8(%ebp)                # body(context)
        addl    $4, %esp
        movl    (%esp), %eax
        movl    %eax, %fs:0             # unlink
        xorl    %eax, %eax
        jmp     1f
host_catch_resume:                      # after the unwind: esp at the record, ebp restored
        movl    (%esp), %eax
        movl    %eax, %fs:0             # unlink
        movl    $1, %eax
1:      leal    -12(%ebp), %esp
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        ret

# EXCEPTION_DISPOSITION __cdecl handler(EXCEPTION_RECORD*, void* frame, CONTEXT*, void*)
        .p2align 4
host_catch_handler:
        movl    4(%esp), %eax           # the exception record
        testl   $6, 4(%eax)             # EXCEPTION_UNWINDING or EXCEPTION_EXIT_UNWIND
        jnz     2f
        movl    8(%esp), %edx           # our record
        movl    (%eax), %ecx            # ExceptionCode
        movl    16(%edx), %esi
        movl    %ecx, (%esi)
        pushl   %edx                    # kept on the stack: RtlUnwind need not keep registers
        pushl   $0                      # return value
        pushl   %eax                    # exception record
        pushl   $3f                     # target ip: right after the call
        pushl   %edx                    # target frame: unwind every record below ours
        call    _RtlUnwind@16
3:      popl    %edx
        movl    12(%edx), %ebp
        movl    8(%edx), %esp
        jmp     host_catch_resume
2:      movl    $1, %eax                # ExceptionContinueSearch
        ret

# uint32_t __cdecl host_resume_call(void (__cdecl* body)(void*), void* context, uint32_t* count)
#
# body(context) under a frame record whose handler resumes execution where every exception was
# raised (ExceptionContinueExecution) and counts them in *count: a host that handles an exception
# by carrying on. Returns 0.

        .globl  _host_resume_call
        .def    _host_resume_call; .scl 2; .type 32; .endef
        .p2align 4
_host_resume_call:
        pushl   %ebp
        movl    %esp, %ebp
        pushl   16(%ebp)                # +8 count pointer
        pushl   $host_resume_handler    # +4 handler
        pushl   %fs:0                   # +0 next record
        movl    %esp, %fs:0
        pushl   12(%ebp)
        call    *8(%ebp)                # body(context)
        addl    $4, %esp
        movl    (%esp), %eax
        movl    %eax, %fs:0             # unlink
        xorl    %eax, %eax
        movl    %ebp, %esp
        popl    %ebp
        ret

        .p2align 4
host_resume_handler:
        movl    4(%esp), %eax           # the exception record
        testl   $6, 4(%eax)             # EXCEPTION_UNWINDING or EXCEPTION_EXIT_UNWIND
        jnz     4f
        movl    8(%esp), %edx           # our record
        movl    8(%edx), %edx
        incl    (%edx)                  # ++*count
        xorl    %eax, %eax              # ExceptionContinueExecution
        ret
4:      movl    $1, %eax                # ExceptionContinueSearch
        ret
