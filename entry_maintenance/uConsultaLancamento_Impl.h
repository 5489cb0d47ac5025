#pragma once
// The entry query's private state, shared by its source files.

#include "entry_maintenance/uConsultaLancamento.h"

#include <QAction>
#include <QPointer>

#include <functional>

namespace zorv {

class TfrLancamento;

struct TfrConsultaLancamento::Impl {
    QPointer<QObject> dono;               // the opener, kept from construction
    QPointer<TfrLancamento> lancamento;   // the entry screen (search or owner)
    bool busca = false;                   // opened by the entry screen's F3/F5
    bool donoLancamento = false;          // the entry screen itself is the owner
    bool carregadoPorParametro = false;   // a parameter path loaded the list
    bool lancamentoDesabilitado = false;
    bool lancamentoHabilitado = true;
    bool fecharDiferencas = false;
    TComandoSql comandoAtual;             // the statement of the list shown
    QAction *mmIntEscFis = nullptr;
    QAction *mmIntRecHum = nullptr;
    QAction *mmIntGesFin = nullptr;
    QAction *mmIntAdmCond = nullptr;
    static inline std::function<QDate()> dataAtual;
};

} // namespace zorv
