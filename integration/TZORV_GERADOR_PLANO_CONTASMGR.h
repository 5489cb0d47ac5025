#pragma once
// The layouts of ";" chart files (ZORV_GERADOR_PLANO_CONTAS) and their
// column assignments (ZORV_GERADOR_COLUNAS_PLANO_CONTAS). See GeradorDeParaMgr.h.

#include "integration/GeradorDeParaMgr.h"

namespace zorv {

class TZORV_GERADOR_PLANO_CONTASMGR : public TGeradorDeParaMgr {
    Q_OBJECT
public:
    // "Código", "Classificação", "Nome da conta", "Apelido", "Tipo",
    // "Relatório", "Grupo", "Limpar".
    static const QStringList &CamposLayout();
    static const TGeradorDeParaTabelas &TabelasPlano();

    explicit TZORV_GERADOR_PLANO_CONTASMGR(QObject *owner);
    static TZORV_GERADOR_PLANO_CONTASMGR *CreateMgr(QObject *owner, bool edicao = false);
    // A new layout code, reserved inside the caller's transaction.
    static int GetChaveServidor(Connection &c);
};

class TZORV_GERADOR_COLUNAS_PLANO_CONTASMGR : public TGeradorColunasDeParaMgr {
    Q_OBJECT
public:
    explicit TZORV_GERADOR_COLUNAS_PLANO_CONTASMGR(QObject *owner);
    static TZORV_GERADOR_COLUNAS_PLANO_CONTASMGR *CreateMgr(QObject *owner, bool edicao = false);
    // Opened empty, ready to append.
    static TZORV_GERADOR_COLUNAS_PLANO_CONTASMGR *CreateMgrFirst0(QObject *owner, bool edicao = false);
};

} // namespace zorv
