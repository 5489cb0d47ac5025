#pragma once
// TFiltroGluvo: what the scheduler hands a screen it drives for a scheduled
// task: the companies the task runs for (in order) and the task's period.
// A screen that receives one in its parameters takes the first company.

#include <QDate>
#include <QList>
#include <QObject>

namespace zorv {

class TFiltroGluvo : public QObject {
    Q_OBJECT
public:
    explicit TFiltroGluvo(QObject *parent = nullptr) : QObject(parent) {}

    QList<int> Empresas() const { return m_empresas; }
    void SetEmpresas(const QList<int> &empresas) { m_empresas = empresas; }
    void AddEmpresa(int empresa) { m_empresas << empresa; }

    QDate DataInicial() const { return m_dataInicial; }
    QDate DataFinal() const { return m_dataFinal; }
    void SetPeriodo(const QDate &inicial, const QDate &final)
    {
        m_dataInicial = inicial;
        m_dataFinal = final;
    }

private:
    QList<int> m_empresas;
    QDate m_dataInicial;
    QDate m_dataFinal;
};

} // namespace zorv
